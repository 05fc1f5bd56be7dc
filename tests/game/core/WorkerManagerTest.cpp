/*
 * Checks the queue that carries work from other threads to the main one: AddJob may be called from
 * any thread, and a frame step runs what has been queued. The tests look at order and completeness
 * under load, at jobs that queue more jobs, and at which worker the static accessor returns.
 */
#include "game/core/WorkerManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace Velmo {
namespace {

class WorkerManagerTest : public testing_support::EngineFixture {
 protected:
  WorkerManager* worker = engine::GameObject::Create("Worker")->AddComponent<WorkerManager>();
};

TEST_F(WorkerManagerTest, JobsFromManyThreadsRunOnceEachOnTheMainThreadInProducerOrder) {
  constexpr int PRODUCERS = 8;
  constexpr int JOBS = 500;
  const auto mainThread = std::this_thread::get_id();
  std::map<int, std::vector<int>> seen;  // touched only on the main thread
  // A plain bool is enough as long as the jobs keep to the main thread, which then is the only one
  // to write and read it.
  bool offMain = false;

  std::vector<std::thread> producers;
  for (int p = 0; p < PRODUCERS; ++p)
    producers.emplace_back([&, p] {
      for (int j = 0; j < JOBS; ++j)
        worker->AddJob([&, p, j] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen[p].push_back(j);
        });
    });
  // Drain while they produce, as the frame loop would.
  for (int frame = 0; frame < 50; ++frame) Step();
  for (auto& t : producers) t.join();
  // Producers may have added jobs after the final frame of the loop, so one more step drains the
  // rest.
  Step();

  EXPECT_FALSE(offMain);
  ASSERT_EQ(seen.size(), static_cast<size_t>(PRODUCERS));
  for (const auto& [p, jobs] : seen) {
    // Order is promised within one producer only; how the eight interleave is left open.
    ASSERT_EQ(jobs.size(), static_cast<size_t>(JOBS)) << "producer " << p;
    for (int j = 0; j < JOBS; ++j) ASSERT_EQ(jobs[j], j) << "producer " << p;
  }
  EXPECT_EQ(worker->PendingJobs(), 0u);
}

TEST_F(WorkerManagerTest, AJobThatAddsAJobSeesItRunInTheSameFrame) {
  std::vector<std::string> order;
  worker->AddJob([&] {
    order.push_back("first");
    // The job adds to the queue that is running it, so a non-recursive lock held during the call
    // would hang here.
    worker->AddJob([&] { order.push_back("second"); });
  });
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WorkerManagerTest, TheStaticWorkerIsTheMostRecentlyCreated) {
  EXPECT_EQ(WorkerManager::Worker(), worker);
  auto* newer = engine::GameObject::Create("W2")->AddComponent<WorkerManager>();
  EXPECT_EQ(WorkerManager::Worker(), newer);
}

}  // namespace
}  // namespace Velmo
