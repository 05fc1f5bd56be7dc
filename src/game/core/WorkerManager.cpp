#include "game/core/WorkerManager.h"

#include <atomic>

namespace Velmo {
namespace {
std::atomic<WorkerManager*> g_worker{nullptr};
}

WorkerManager* WorkerManager::Worker() {
  return g_worker.load();
}

void WorkerManager::Awake() {
  g_worker.store(this);
  std::lock_guard<std::mutex> lock(_mutex);
  _jobs.clear();
}

void WorkerManager::OnDestroy() {
  WorkerManager* self = this;
  g_worker.compare_exchange_strong(self, nullptr);
}

void WorkerManager::AddJob(std::function<void()> newJob) {
  if (!newJob) return;
  std::lock_guard<std::mutex> lock(_mutex);
  _jobs.push_back(std::move(newJob));
}

size_t WorkerManager::PendingJobs() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.size();
}

void WorkerManager::Update() {
  // The lock is held only to take a job, never while one runs, so a job may
  // add further jobs; those run in this same drain.
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    job();
  }
}

}  // namespace Velmo
