#pragma once

#include <functional>
#include <vector>

namespace engine::services {

/// Completions that a service owes the main thread, run at its next poll
/// (the frame loop's completion step). Main thread only.
class PendingCalls {
 public:
  void Post(std::function<void()> call) {
    if (call) _calls.push_back(std::move(call));
  }
  /// Runs what was posted before this call; calls posted while running wait
  /// for the next poll, so a completion that starts another one cannot spin.
  void RunAll() {
    std::vector<std::function<void()>> now;
    now.swap(_calls);
    for (auto& call : now) call();
  }
  bool Empty() const { return _calls.empty(); }
  void Clear() { _calls.clear(); }

 private:
  std::vector<std::function<void()>> _calls;
};

}  // namespace engine::services
