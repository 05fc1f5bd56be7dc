#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// The one random source for every draw the game makes, so a seed replays a
/// run exactly. The mapping from raw bits to ranges is our own, not the
/// standard library's, so results are the same on every platform.
class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed() { return _seed; }
  /// An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  /// A float in [min, max].
  static float Range(float min, float max);
  /// A float in [0, 1].
  static float Value();
  /// A point inside the unit circle.
  static Vec2 InsideUnitCircle();
  static uint64_t NextBits();

 private:
  static inline uint64_t _seed = 0x5EED5EEDull;
  static inline uint64_t _state[4] = {0, 0, 0, 0};
  static inline bool _seeded = false;
};

}  // namespace engine
