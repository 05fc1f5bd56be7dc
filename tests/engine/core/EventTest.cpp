/*
 * Checks which listeners an event calls after the list has been changed, including changes made by
 * a listener while the event is being invoked.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace {

TEST(EventTest, RemoveAllListenersKeepsPersistentOnes) {
  engine::Event<int> e;
  int persistent = 0, runtime = 0;
  e.AddPersistentListener([&](int v) { persistent += v; });
  e.AddListener([&](int v) { runtime += v; });
  e.RemoveAllListeners();
  e.Invoke(2);
  EXPECT_EQ(persistent, 2);
  EXPECT_EQ(runtime, 0);
  EXPECT_EQ(e.PersistentListenerCount(), 1u);
  EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(EventTest, ListenersChangedDuringInvokeTakeEffectNextTime) {
  engine::Event<> e;
  int added = 0, removedCalls = 0;
  engine::ListenerId victim = 0;
  e.AddListener([&] {
    e.AddListener([&] { ++added; });
    // The id is captured by reference, since the victim is added after this listener. Removal acts
    // within the current Invoke, whereas the listener added above waits for the next.
    e.RemoveListener(victim);
  });
  victim = e.AddListener([&] { ++removedCalls; });
  e.Invoke();
  EXPECT_EQ(added, 0);
  EXPECT_EQ(removedCalls, 0);
  e.Invoke();
  EXPECT_EQ(added, 1);
}

TEST(EventTest, RemoveListenerById) {
  engine::Event<> e;
  int a = 0;
  auto id = e.AddListener([&] { ++a; });
  e.RemoveListener(id);
  // Removing an id that was not handed out here must do no harm.
  e.RemoveListener(12345);
  e.Invoke();
  EXPECT_EQ(a, 0);
}

}  // namespace
