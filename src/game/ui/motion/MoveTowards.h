#pragma once

#include "engine/core/Math.h"

namespace Velmo {

/// Steps between 3-D points shared by the tweens and movers.
struct MoveTowards {
  /// `current` moved toward `target` by at most `maxDistance`.
  static engine::Vec3 Step(engine::Vec3 current, engine::Vec3 target, float maxDistance) {
    const engine::Vec3 gap = target - current;
    const float distance = gap.Length();
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + gap * (maxDistance / distance);
  }
};

}  // namespace Velmo
