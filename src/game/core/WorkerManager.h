#pragma once

#include "engine/core/Component.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Velmo {

/// The main-thread job queue: callbacks that arrive from outside the frame
/// loop (the advertising service's threads) only enqueue a job here; the job
/// itself runs on the main thread, oldest first, during this component's
/// per-frame step.
class WorkerManager : public engine::Behaviour {
 public:
  /// The most recently created worker.
  static WorkerManager* Worker();

  /// Appends a job. Safe from any thread.
  void AddJob(std::function<void()> newJob);
  /// Jobs waiting (any thread).
  size_t PendingJobs() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  mutable std::mutex _mutex;
  std::deque<std::function<void()>> _jobs;
};

}  // namespace Velmo
