#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::services {

/// One background thread that runs posted calls in the order they were
/// posted. Platform SDKs report to their listeners from threads of their own;
/// the local services do the same through this, so the game's hand-over to
/// the main thread is exercised on desktop too.
///
/// `Post` is thread-safe. The destructor runs every call posted before it and
/// then joins the thread; do not destroy the object from one of its own calls.
class CallbackThread {
 public:
  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void Post(std::function<void()> call);
  /// Blocks until every call posted before this one has run. Returns at once
  /// when called from the thread itself (waiting there could never end).
  void Flush();
  /// Whether the caller is this object's thread.
  bool IsCurrent() const { return std::this_thread::get_id() == _thread.get_id(); }
  std::thread::id Id() const { return _thread.get_id(); }

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::deque<std::function<void()>> _queue;
  std::uint64_t _posted = 0;
  std::uint64_t _finished = 0;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace engine::services
