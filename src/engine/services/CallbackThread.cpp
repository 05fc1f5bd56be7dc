/*
 * Runs posted calls one at a time on a single worker, with one mutex guarding the queue, the
 * counters and the stop flag. Post wakes the worker, and the worker wakes Flush after each call.
 */
#include "engine/services/CallbackThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine::services {

// The thread is the last member declared, so the mutex, conditions and queue exist before Run
// touches them.
CallbackThread::CallbackThread() : _thread([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void CallbackThread::Post(std::function<void()> call) {
  if (!call) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(call));
    ++_posted;
  }
  _wake.notify_one();
}

void CallbackThread::Flush() {
  if (IsCurrent()) return;
  std::unique_lock<std::mutex> lock(_mutex);
  // Fixes the goal at entry: with 5 posted and 3 finished it waits for two more, however many are
  // posted meanwhile.
  const std::uint64_t target = _posted;
  _done.wait(lock, [&] { return _finished >= target; });
}

void CallbackThread::Run() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
    // Stopping still drains the queue: a posted report is never lost.
    if (_queue.empty()) return;
    auto call = std::move(_queue.front());
    _queue.pop_front();
    lock.unlock();
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("A platform service callback threw: {}", e.what());
    } catch (...) {
      Log::Error("A platform service callback threw");
    }
    lock.lock();
    ++_finished;
    _done.notify_all();
  }
}

}  // namespace engine::services
