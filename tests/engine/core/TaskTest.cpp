/*
 * Drives engine tasks, which are C++ coroutines, one simulated frame at a time and checks when
 * their bodies run, how they end and what becomes of their frames. StartTask runs a body at once
 * up to its first wait; after that the Step helpers advance the clock and the scheduler resumes
 * whatever has come due. The tests follow progress through logs and counters that the bodies reach
 * by pointer, so these must outlive the task. The last tests cover delayed calls by name or
 * callable, which run on scaled game time.
 */
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include "engine/core/Task.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

using engine::GameObject;
using engine::Task;
using engine::TaskHandle;
using engine::Time;
using testing::ElementsAre;

namespace {

struct Host : engine::Behaviour {};

class TaskTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> log;
  // Initialised after the EngineFixture constructor, since base classes are built first. Each test
  // gets a fresh host.
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

Task Steps(std::vector<std::string>* log) {
  log->push_back("begin");
  co_await engine::NextFrame{};
  log->push_back("frame");
  co_await engine::WaitForEndOfFrame{};
  log->push_back("end of frame");
  co_await engine::WaitForFixedUpdate{};
  log->push_back("fixed");
}

TEST_F(TaskTest, RunsSynchronouslyToFirstWaitThenOncePerAwaitable) {
  TaskHandle h = host->StartTask(Steps(&log));
  EXPECT_THAT(log, ElementsAre("begin"));
  EXPECT_TRUE(h.IsRunning());
  Step(1, 0.01);
  EXPECT_THAT(log, ElementsAre("begin", "frame", "end of frame"));
  // The two frames add up to 0.025 s, enough for the fixed step that the first 0.01 s didn't
  // reach.
  Step(1, 0.015);
  EXPECT_THAT(log, ElementsAre("begin", "frame", "end of frame", "fixed"));
  EXPECT_FALSE(h.IsRunning());
}

Task WaitGame(double* doneAt) {
  co_await engine::WaitForSeconds(1.0f);
  *doneAt = Time::realtimeSinceStartup();
}
Task WaitReal(double* doneAt) {
  co_await engine::WaitForSecondsRealtime(1.0f);
  *doneAt = Time::realtimeSinceStartup();
}

TEST_F(TaskTest, GameTimeStopsAtTimeScaleZeroButRealTimeDoesNot) {
  double game = -1, real = -1;
  host->StartTask(WaitGame(&game));
  host->StartTask(WaitReal(&real));
  Time::SetTimeScale(0);
  StepSeconds(2.0, 0.1);
  EXPECT_LT(game, 0);
  EXPECT_NEAR(real, 1.0, 0.11);
  Time::SetTimeScale(1);
  StepSeconds(1.05, 0.1);
  // Game time stands still for 2 s and then needs 1 s more, so the wait ends near 3.0 on the real
  // clock. The tolerance of 0.11 leaves room for one 0.1 s frame of overshoot.
  EXPECT_NEAR(game, 3.0, 0.11);
}

TEST_F(TaskTest, TimeScaleZeroRunsNoFixedSteps) {
  struct Counter : engine::Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  Step(1, 0.001);  // Start
  Time::SetTimeScale(0);
  StepSeconds(1.0, 0.05);
  EXPECT_EQ(c->fixed, 0);
  Time::SetTimeScale(1);
  // Five frames of 0.02 s give exactly five fixed steps, so none were saved up during the second
  // spent at scale zero.
  Step(5, 0.02);
  EXPECT_EQ(c->fixed, 5);
}

TEST_F(TaskTest, LongFrameIsClampedToAThirdOfASecond) {
  Step(1, 5.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}

// Never returns, so each test that uses it has the task stopped or refused before the counter goes
// out of scope.
Task Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(TaskTest, DeactivatingTheObjectStopsTasksButDisablingTheBehaviourDoesNot) {
  int ticks = 0;
  TaskHandle h = host->StartTask(Forever(&ticks));
  host->SetEnabled(false);
  // One tick on starting plus one for each of the three frames makes 4.
  Step(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(h.IsRunning());
  host->gameObject()->SetActive(false);
  // Checked before another frame runs: deactivation stops the task at once, and activating the
  // object again doesn't bring it back.
  EXPECT_FALSE(h.IsRunning());
  host->gameObject()->SetActive(true);
  Step(3);
  EXPECT_EQ(ticks, 4);
}

TEST_F(TaskTest, DestroyingTheObjectStopsItsTasks) {
  int ticks = 0;
  TaskHandle h = host->StartTask(Forever(&ticks));
  engine::Destroy(host->gameObject());
  // The handle is looked at only after a frame, so the test doesn't fix whether the stop happens
  // inside Destroy or later in that frame.
  Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Engine().scheduler().runningCount(), 0u);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefused) {
  testing_support::LogCapture capture;
  int ticks = 0;
  host->gameObject()->SetActive(false);
  // Forever is called here, yet its counter stays 0: making a Task runs none of its body, and
  // neither does a refused start.
  TaskHandle h = host->StartTask(Forever(&ticks));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "not active"), 1);
}

TEST_F(TaskTest, StopTaskDestroysTheFrameAndStaleHandlesAreHarmless) {
  struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
  };
  int destroyed = 0;
  // The pointer goes in as a parameter because parameters are copied into the coroutine frame,
  // while a capture would stay in the lambda object and have to outlive the task there.
  auto body = [](int* d) -> Task {
    Guard g{d};
    co_await engine::WaitForSeconds(100);
  };
  TaskHandle h = host->StartTask(body(&destroyed));
  host->StopTask(h);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(h.IsRunning());
  host->StopTask(h);                                    // twice is fine
  TaskHandle next = host->StartTask(body(&destroyed));  // reuses the record
  EXPECT_TRUE(next.IsRunning());
  // The old handle must not match the new task although they share a record; otherwise the next
  // StopTask(h) would stop the wrong one.
  EXPECT_FALSE(h.IsRunning());
  host->StopTask(h);
  EXPECT_TRUE(next.IsRunning());
  host->StopTask(next);
  EXPECT_EQ(destroyed, 2);
}

// A task started on every hop of a moving object must not reach the heap
// each time: a finished task's frame waits in the pool for the next one.
TEST_F(TaskTest, AFinishedTasksFrameIsReusedByTheNextAndAThreadsPoolEmptiesAtItsEnd) {
  int hops = 0;
  auto hop = [](int* n) -> Task {
    co_await engine::NextFrame{};
    ++*n;
  };
  host->StartTask(hop(&hops));
  Step(1, 0.01);
  const size_t pooled = engine::detail::PooledTaskFrames();
  EXPECT_GE(pooled, 1u);
  TaskHandle next = host->StartTask(hop(&hops));
  EXPECT_EQ(engine::detail::PooledTaskFrames(), pooled - 1);
  Step(1, 0.01);
  EXPECT_FALSE(next.IsRunning());
  EXPECT_EQ(hops, 2);
  EXPECT_EQ(engine::detail::PooledTaskFrames(), pooled);

  // A frame bigger than the pool's largest block goes to the heap and back.
  auto big = [](int* n) -> Task {
    // Still needed after the wait, so it has to live in the coroutine frame and pushes that past
    // 4096 bytes; volatile keeps the compiler from dropping it. It is all zeros, so the body adds
    // 1 to the counter.
    volatile char scratch[4096] = {};
    co_await engine::NextFrame{};
    *n += scratch[0] + 1;
  };
  host->StartTask(big(&hops));
  Step(1, 0.01);
  EXPECT_EQ(hops, 3);
  EXPECT_EQ(engine::detail::PooledTaskFrames(), pooled);

  // Each thread has its own pool, emptied when it ends (the leak checker
  // would see a block left behind).
  size_t inThread = 0;
  std::thread([&] {
    { Task unstarted = hop(&hops); }
    // The inner braces have already destroyed the unstarted task, so its frame is back in this
    // thread's pool when it is counted. join() makes the write visible to the test before inThread
    // is read.
    inThread = engine::detail::PooledTaskFrames();
  }).join();
  EXPECT_EQ(inThread, 1u);
  EXPECT_EQ(hops, 3);
}

Task Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await engine::NextFrame{};
  log->push_back("child end");
}
Task Parent(std::vector<std::string>* log) {
  log->push_back("parent start");
  co_await Child(log);
  log->push_back("parent after child");
}

TEST_F(TaskTest, AwaitingAnotherTaskRunsItAsAChild) {
  host->StartTask(Parent(&log));
  EXPECT_THAT(log, ElementsAre("parent start", "child start"));
  // One frame is enough for both entries: when the child ends, its parent resumes in the same
  // frame.
  Step();
  EXPECT_THAT(log, ElementsAre("parent start", "child start", "child end", "parent after child"));
}

TEST_F(TaskTest, WaitUntilConditionAndWaitForAnotherTask) {
  bool flag = false;
  int ticks = 0;
  auto waiter = [](bool* f, std::vector<std::string>* l) -> Task {
    co_await engine::WaitUntil([f] { return *f; });
    l->push_back("flag");
  };
  host->StartTask(waiter(&flag, &log));
  TaskHandle forever = host->StartTask(Forever(&ticks));
  auto follower = [](TaskHandle other, std::vector<std::string>* l) -> Task {
    co_await engine::WaitForTask(other);
    l->push_back("other done");
  };
  host->StartTask(follower(forever, &log));
  Step(2);
  EXPECT_TRUE(log.empty());
  flag = true;
  Step();
  EXPECT_THAT(log, ElementsAre("flag"));
  // Being stopped counts as done for WaitForTask, so the follower goes on although Forever never
  // finished by itself.
  host->StopTask(forever);
  Step();
  EXPECT_THAT(log, ElementsAre("flag", "other done"));
}

TEST_F(TaskTest, TaskThatDeactivatesItsOwnObjectStopsCleanly) {
  auto body = [](Host* h, int* after) -> Task {
    co_await engine::NextFrame{};
    h->gameObject()->SetActive(false);
    ++*after;  // the running frame finishes its step
    co_await engine::NextFrame{};
    ++*after;
  };
  int after = 0;
  TaskHandle h = host->StartTask(body(host, &after));
  // Three frames would reach the second increment if the task were still alive, so a count of 1
  // shows that it ended at its next wait.
  Step(3);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(TaskTest, AFailingTaskIsLoggedAndStopped) {
  testing_support::LogCapture capture;
  auto body = []() -> Task {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  };
  TaskHandle h = host->StartTask(body());
  // The exception is caught on the engine's side and doesn't come out of Step into the test.
  Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error, "boom"), 1);
}

TEST_F(TaskTest, DelayedCallsRunByNameOrCallableOnGameTime) {
  testing_support::LogCapture capture;
  struct Named : engine::Behaviour {
    int hits = 0;
    void Awake() override {
      RegisterCall("Ping", [this] { ++hits; });
    }
  };
  auto* n = GameObject::Create("N")->AddComponent<Named>();
  int lambdaHits = 0;
  n->Invoke("Ping", 0.5f);
  n->Invoke([&] { ++lambdaHits; }, 1.0f);
  // Nothing registers this name, so the call ends in one warning.
  n->Invoke("Step_1001", 0);
  EXPECT_TRUE(n->IsInvoking("Ping"));
  Step(1, 0.1);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Step_1001 couldn't be called"), 1);
  StepSeconds(0.5, 0.1);
  EXPECT_EQ(n->hits, 1);
  EXPECT_EQ(lambdaHits, 0);
  Time::SetTimeScale(0);
  StepSeconds(1.0, 0.1);
  EXPECT_EQ(lambdaHits, 0);
  Time::SetTimeScale(1);
  // Game time went to 0.1, then 0.6, held there at scale zero and now reaches 1.1. Ping, due at
  // 0.5, ran in the second stretch; the lambda, due at 1.0, runs in this one.
  StepSeconds(0.5, 0.1);
  EXPECT_EQ(lambdaHits, 1);
  EXPECT_FALSE(n->IsInvoking());
}

TEST_F(TaskTest, RepeatingInvokeAndCancel) {
  struct Named : engine::Behaviour {
    int hits = 0;
    void Awake() override {
      RegisterCall("Tick", [this] { ++hits; });
    }
  };
  auto* n = GameObject::Create("N")->AddComponent<Named>();
  n->Invoke("Tick", 0.1f, 0.1f);
  // Calls fall at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 keeps clear of both neighbours,
  // so rounding can't change the count.
  StepSeconds(0.55, 0.05);
  EXPECT_EQ(n->hits, 5);
  n->CancelInvoke("Tick");
  StepSeconds(0.5, 0.05);
  EXPECT_EQ(n->hits, 5);
}

}  // namespace
