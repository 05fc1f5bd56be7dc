#pragma once

#include <functional>
#include <utility>

namespace Velmo {

/// The one-shot callback runner: clears the caller's variable first, then
/// calls what it held. A callback therefore runs at most once per
/// assignment, and one that stores a new callback into the same variable
/// while it runs is kept. Plain actions and engine actions without arguments
/// are both `std::function<void()>` here, so one form serves both.
struct Util {
  static void ExecuteCallback(std::function<void()>& callback) {
    if (!callback) return;
    auto run = std::exchange(callback, nullptr);
    run();
  }

  template <class P>
  static void ExecuteCallback(std::function<void(P)>& callback, P param) {
    if (!callback) return;
    auto run = std::exchange(callback, nullptr);
    run(std::move(param));
  }

  template <class P1, class P2>
  static void ExecuteCallback(std::function<void(P1, P2)>& callback, P1 param1, P2 param2) {
    if (!callback) return;
    auto run = std::exchange(callback, nullptr);
    run(std::move(param1), std::move(param2));
  }
};

}  // namespace Velmo
