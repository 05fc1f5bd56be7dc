#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float scale = 1;
  float fixedDelta = 0.02f;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double fixedTime = 0;
  uint64_t frame = 0;
  bool inFixed = false;
};
}  // namespace detail

/// Frame time as the game sees it. Read anywhere on the main thread; the
/// engine updates it at the start of every frame and around fixed steps.
class Time {
 public:
  static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
  /// A frame never counts for more than this much game time, so a stall
  /// (a breakpoint, a slow load) cannot make the game leap.
  static constexpr float MAXIMUM_DELTA = 1.0f / 3.0f;

  /// min(real frame time, MAXIMUM_DELTA) x timeScale; inside FixedUpdate,
  /// the fixed step.
  static float deltaTime() { return _s.inFixed ? _s.fixedDelta : _s.delta; }
  /// The real time of the frame, unscaled and unclamped.
  static float unscaledDeltaTime() { return _s.unscaledDelta; }
  static float timeScale() { return _s.scale; }
  /// 0 freezes game time (pause); negative values count as 0.
  static void SetTimeScale(float scale) { _s.scale = scale < 0 ? 0 : scale; }
  /// Game time since start (scaled).
  static double time() { return _s.inFixed ? _s.fixedTime : _s.time; }
  static double unscaledTime() { return _s.unscaledTime; }
  static double realtimeSinceStartup() { return _s.realtime; }
  static float fixedDeltaTime() { return _s.fixedDelta; }
  static void SetFixedDeltaTime(float dt) { _s.fixedDelta = dt > 0 ? dt : DEFAULT_FIXED_DELTA; }
  static double fixedTime() { return _s.fixedTime; }
  static uint64_t frameCount() { return _s.frame; }
  static bool inFixedTimeStep() { return _s.inFixed; }

 private:
  friend class Engine;
  using State = detail::TimeState;
  static inline State _s{};
};

/// Where real time comes from. The engine reads it once per frame.
class IClock {
 public:
  virtual ~IClock() = default;
  /// Seconds since an arbitrary origin; never decreases.
  virtual double Now() = 0;
};

/// The machine's monotonic clock.
class SteadyClock final : public IClock {
 public:
  double Now() override;
};

/// A clock that moves only when told: tests and headless runs step frames
/// with a chosen delta and never sleep.
class ManualClock final : public IClock {
 public:
  double Now() override { return _now; }
  void Advance(double seconds) { _now += seconds > 0 ? seconds : 0; }

 private:
  double _now = 0;
};

}  // namespace engine
