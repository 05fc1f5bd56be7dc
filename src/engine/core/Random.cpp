/*
 * Produces the game's random draws from one static generator state. Seed expands a single number
 * into four state words, NextBits advances them, and the other draws are built on NextBits. Since
 * all callers share one sequence, adding, removing or reordering a draw changes every later result
 * for the same seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// Advances x through the reference, so successive calls give different words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63, because shifting by the full 64 bits is undefined.
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  _seed = seed;
  uint64_t x = seed;
  // Spreading the seed this way keeps even seed 0 from leaving all four words zero, a state the
  // generator could never get out of.
  for (auto& s : _state) s = SplitMix(x);
  _seeded = true;
}

// xoshiro256**: small, fast and statistically sound for game draws.
uint64_t Random::NextBits() {
  // A draw before any explicit Seed starts from the default seed, so unseeded runs repeat too.
  if (!_seeded) Seed(_seed);
  const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
  const uint64_t t = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = Rotl(_state[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits first, since the distance from INT_MIN to INT_MAX overflows an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // limit is a multiple of span. For span 10, UINT64_MAX leaves remainder 5, so the top six values
  // are redrawn; otherwise the low remainders would come up slightly more often.
  uint64_t r;
  do r = NextBits();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
  return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    // Braced initialization evaluates left to right, so x is always drawn before y and replays
    // stay identical. Points in the corners of the square are redrawn, which makes the number of
    // draws vary.
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace engine
