#pragma once

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <utility>

namespace Velmo {

/// The one timed interpolation behind every lerp component: linear in game
/// time from `start` to `target` over `duration` seconds, frozen while
/// `paused` is set. The references point into the owning behaviour, which
/// outlives the task it runs.
struct LerpRun {
  /// `write(value)` each running frame; at the end `ongoing` is cleared and
  /// `arrive(target)` writes the target and reports the end. The flag goes
  /// down first so a completion handler may begin the next run at once.
  template <class V, class Write, class Arrive>
  static engine::Task Run(const float& duration, bool& ongoing, const bool& paused, V start,
                          V target, float elapsed, Write write, Arrive arrive) {
    ongoing = true;
    while (true) {
      if (elapsed >= duration) {
        ongoing = false;
        arrive(target);
        co_return;
      }
      if (paused) {
        co_await engine::NextFrame{};
        continue;
      }
      const float t = engine::math::Clamp01(elapsed / duration);
      write(start + (target - start) * t);
      co_await engine::NextFrame{};
      elapsed += engine::Time::deltaTime();
    }
  }
};

}  // namespace Velmo
