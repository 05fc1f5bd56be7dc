#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Runs resumable tasks and delayed calls; part of the engine. Main thread only.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Current();

  TaskHandle Start(Behaviour* owner, Task task);
  void Stop(TaskHandle handle);
  /// Stops every task owned by `owner`.
  void StopAll(Behaviour* owner);
  size_t runningCount() const;

  // Delayed calls. All three may run inside a callback, a delayed call's
  // included: a call added then first runs in the next frame's pass, a
  // cancelled one never runs again.
  void Invoke(Behaviour* owner, std::string name, std::function<void()> fn, double delay,
              double repeat);
  void CancelInvoke(Behaviour* owner, const std::string* name);
  bool IsInvoking(const Behaviour* owner, const std::string* name) const;

  // Frame phases.
  void ResumeFixedStep();
  void ResumeFrame();  // next frame, times and conditions; then delayed calls
  void ResumeEndOfFrame();

  /// Destroys every task and delayed call (engine shutdown).
  void Clear();

  uint64_t frame() const { return _frame; }
  /// Fixed steps run so far; a task waiting for the next fixed step waits for this to pass its
  /// mark.
  uint64_t fixedStep() const { return _fixedStep; }
  void SetFrame(uint64_t f) { _frame = f; }

 private:
  friend struct TaskHandle;
  detail::TaskRecord* Acquire();
  void Resume(detail::TaskRecord* r);
  void Finish(detail::TaskRecord* r);
  void ResumeWhere(detail::WaitKind kind);

  struct DelayedCall {
    Behaviour* owner;
    Ref<Object> ownerRef;
    std::string name;
    std::function<void()> fn;
    double due;
    double repeat;
  };

  std::vector<std::unique_ptr<detail::TaskRecord>> _records;
  std::vector<detail::TaskRecord*> _free;
  DispatchList<DelayedCall> _calls;
  uint64_t _serial = 0;
  uint64_t _frame = 0;
  uint64_t _fixedStep = 0;
  size_t _live = 0;
};

}  // namespace engine
