/*
 * Checks how a singleton is found, created, kept and withheld. GetInstance hands back the
 * registered component, adopts one that already stands in the scene, or creates a new object, and
 * once the engine has quit it gives null. The probe types record their creation steps, so a test
 * can tell which of these paths was taken. The quitting flag is shared by all singleton types and
 * outlives a single test, so the fixture clears it on both sides of each one.
 */
#include "game/core/Singleton.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Velmo::test {

class Probe : public Singleton<Probe> {
 public:
  int awakes = 0;
  // Stays null unless lookUpInAwake was set before the creation step ran.
  Probe* seenInAwake = nullptr;
  bool lookUpInAwake = false;

 protected:
  void OnAwake() override {
    ++awakes;
    if (lookUpInAwake) seenInAwake = GetInstance();
  }
};

class Transient : public Singleton<Transient> {
 public:
  // Cleared during construction, so the choice is in place before GetInstance can return the
  // object.
  Transient() { _persistent = false; }
};

class SingletonTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { Singleton<>::ResetQuittingForNewRun(); }
  // The flag is cleared after the base teardown, so whatever shutting the engine down does to it
  // cannot reach the next test.
  void TearDown() override {
    EngineFixture::TearDown();
    Singleton<>::ResetQuittingForNewRun();
  }
  testing_support::LogCapture log;
};

TEST_F(SingletonTest, FirstAccessCreatesANamedPersistentObjectOnce) {
  Probe* p = Probe::GetInstance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject()->name(), "(Singleton)Velmo.test.Probe");
  EXPECT_EQ(p->gameObject()->sceneHandle(), engine::World::PERSISTENT_SCENE);
  EXPECT_EQ(Probe::GetInstance(), p);
  // Counted after the second lookup, so a count of 1 also shows that the second call created
  // nothing.
  EXPECT_EQ(log.Count("[Singleton<Velmo.test.Probe>] An instance is needed in the scene and no "
                      "existing instances were found, so a new instance will be created."),
            1);
  EXPECT_EQ(p->awakes, 1);
}

TEST_F(SingletonTest, DuplicatesAtFirstAccessKeepTheFirstAndDestroyTheOtherComponents) {
  auto* a = engine::GameObject::Create("A");
  auto* b = engine::GameObject::Create("B");
  Probe* first = a->AddComponent<Probe>();
  // Held through a Ref because this component is about to be destroyed: the Ref turns false, where
  // a raw pointer could not be tested.
  engine::Ref<Probe> second = b->AddComponent<Probe>();
  EXPECT_EQ(Probe::GetInstance(), first);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "[Singleton<Velmo.test.Probe>] There should never be more than one Singleton "
                      "of type Velmo.test.Probe in the scene, but 2 were found. The first instance "
                      "found will be used, and all others will be destroyed."),
            1);
  Step();
  EXPECT_FALSE(second);
  EXPECT_NE(World().Find("B"), nullptr);  // only the component goes
}

TEST_F(SingletonTest, LaterInstanceIsNeitherRegisteredNorDestroyedButStillAwakes) {
  Probe* first = Probe::GetInstance();
  // Added once an instance is registered, so GetInstance has no reason to search the scene again
  // and the duplicate goes unnoticed.
  auto* late = engine::GameObject::Create("Late")->AddComponent<Probe>();
  Step();
  EXPECT_EQ(Probe::GetInstance(), first);
  EXPECT_EQ(late->awakes, 1);
  // The late component was never registered yet still moved here, so persistence comes from its
  // own creation step and not from the lookup.
  EXPECT_EQ(late->gameObject()->sceneHandle(), engine::World::PERSISTENT_SCENE);
  EXPECT_FALSE(late->IsDestroyed());
}

TEST_F(SingletonTest, LookupFromInsideTheCreationStepFindsTheNewComponent) {
  auto* go = engine::GameObject::Create("Host");
  // An inactive object holds back the creation step of what is added to it, which leaves time to
  // set lookUpInAwake first.
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->lookUpInAwake = true;
  go->SetActive(true);
  EXPECT_EQ(p->seenInAwake, p);
  EXPECT_EQ(Probe::GetInstance(), p);
}

TEST_F(SingletonTest, NonPersistentSingletonStaysInItsScene) {
  Transient* t = Transient::GetInstance();
  EXPECT_NE(t->gameObject()->sceneHandle(), engine::World::PERSISTENT_SCENE);
}

TEST_F(SingletonTest, AfterQuitEveryTypeReturnsNoneWithAWarning) {
  // Creates the instance before quitting, so the null below cannot be explained by there having
  // been none.
  Probe::GetInstance();
  Engine().Quit();
  EXPECT_TRUE(Singleton<>::Quitting());
  EXPECT_EQ(Probe::GetInstance(), nullptr);
  EXPECT_EQ(Transient::GetInstance(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "[Singleton<Velmo.test.Transient>] Instance will not be returned because the "
                      "application is quitting."),
            1);
}

TEST_F(SingletonTest, ADestroyedInstanceIsLookedUpAgain) {
  Probe* p = Probe::GetInstance();
  // The pointer p is not used after the step below; the next lookup has to build a new object.
  engine::Destroy(p->gameObject());
  Step();
  Probe* again = Probe::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->awakes, 1);
}

// A scene builder asks for a service while its own objects are still being
// wired: the service must come back whole, the builder's objects not yet awake.
class Holder : public Singleton<Holder> {
 public:
  // Filled by the creation step, so a null here after GetInstance would mean the instance came
  // back half built.
  engine::Ref<Probe> Held;

 protected:
  void OnAwake() override { Held = gameObject()->AddComponent<Probe>(); }
};

class Wired : public engine::Behaviour {
 public:
  bool awake = false;

 protected:
  void Awake() override { awake = true; }
};

TEST_F(SingletonTest, InsideABuildScopeTheInstanceHasRunItsCreationStep) {
  Wired* wired = nullptr;
  {
    // While this scope lives, ordinary components wait for their Awake; a singleton asked for
    // inside it may not wait.
    engine::BuildScope scope;
    wired = engine::GameObject::Create("Built")->AddComponent<Wired>();
    Holder* holder = Holder::GetInstance();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Held.get(), nullptr);
    EXPECT_EQ(holder->Held->awakes, 1);
    EXPECT_EQ(holder->gameObject()->sceneHandle(), engine::World::PERSISTENT_SCENE);
    EXPECT_FALSE(wired->awake);
  }
  EXPECT_TRUE(wired->awake);
  // Closing the scope must not run the creation step a second time, so the count stays at 1.
  EXPECT_EQ(Holder::GetInstance()->Held->awakes, 1);
}

}  // namespace Velmo::test
