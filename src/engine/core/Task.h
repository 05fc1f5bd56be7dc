#pragma once

#include "engine/core/Object.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Scheduler;

namespace detail {

enum class WaitKind : uint8_t {
  None,
  NextFrame,
  GameTime,
  RealTime,
  EndOfFrame,
  FixedStep,
  Condition,
  OtherTask,
};

struct TaskRecord {
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> condition;
  TaskRecord* awaited = nullptr;
  uint64_t awaitedSerial = 0;
  Behaviour* owner = nullptr;
  uint64_t serial = 0;
  bool running = false;
  bool stopRequested = false;
  bool live = false;
};

}  // namespace detail

/// Identifies a started task. Stale handles (finished, stopped) are harmless.
struct TaskHandle {
  detail::TaskRecord* record = nullptr;
  uint64_t serial = 0;

  /// The task is still running or waiting.
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const TaskHandle&) const = default;
};

/// A resumable task: a C++20 coroutine returning `engine::Task`. Start it
/// with `Behaviour::StartTask`, or `co_await` it from another task (it then
/// runs as part of that task and the awaiting task resumes when it ends).
/// A task that is never started or awaited does nothing.
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    detail::TaskRecord* record = nullptr;
    std::exception_ptr error;
    bool done = false;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    // Frames come from a per-thread pool of recycled blocks, so a task
    // started every hop of a steady frame does not reach the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Task() = default;
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }

  // Awaiting a task from inside another task runs it as a child.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  friend class Scheduler;
  explicit Task(Handle h) : _h(h) {}
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle Release() { return std::exchange(_h, {}); }

  Handle _h;
};

namespace detail {
/// Task frames this thread keeps for reuse (for tests and benchmarks).
size_t PooledTaskFrames();

/// Base of the engine's awaitables: records the wait on the running task.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  static TaskRecord* RecordOf(Task::Handle h) { return h.promise().record; }
};
}  // namespace detail

/// Resumes in the next frame, after Update.
struct NextFrame : detail::WaitBase {
  void await_suspend(Task::Handle h) const;
};

/// Resumes once this many seconds of game time have passed (frozen while the
/// time scale is 0).
struct WaitForSeconds : detail::WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Task::Handle h) const;
};

/// Resumes once this many seconds of real time have passed, whatever the
/// time scale.
struct WaitForSecondsRealtime : detail::WaitBase {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Task::Handle h) const;
};

/// Resumes at the end of the frame, after rendering.
struct WaitForEndOfFrame : detail::WaitBase {
  void await_suspend(Task::Handle h) const;
};

/// Resumes after the next fixed step (and its physics).
struct WaitForFixedUpdate : detail::WaitBase {
  void await_suspend(Task::Handle h) const;
};

/// Resumes in the first frame (checked after Update) where `condition` holds;
/// does not wait at all when it already holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

/// Resumes in the first frame where `condition` no longer holds.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

/// Waits for a task started elsewhere to finish or be stopped.
struct WaitForTask {
  explicit WaitForTask(TaskHandle h) : handle(h) {}
  TaskHandle handle;
  bool await_ready() const { return !handle.IsRunning(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
