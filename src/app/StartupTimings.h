#pragma once

#include "engine/core/Engine.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace app {

/// Measures the start-up for `--timings`: the wall-clock milliseconds from
/// process start to the end of the first frame and to the first frame in
/// which the game scene's main menu takes input (the game scene active, the
/// loading screen gone, no popup open, no scene change under way), and how
/// much of that was our own work rather than the designed waits (the splash
/// fades and the loading screen's minimum time). A frame's own work is the
/// time from its start to the end of its drawing; what lies between frames
/// is waiting (vsync, the frame-rate cap). On a manual clock (headless) the
/// waits cost no wall-clock time at all and show as game-clock seconds.
class StartupTimings : public engine::System {
 public:
  using Clock = std::chrono::steady_clock;

  /// The moment the process started (taken as its static data is set up).
  static Clock::time_point ProcessStart();

  /// With `stopWhenReached`, the engine is asked to quit once the main menu
  /// takes input, or after `giveUpSeconds` of game clock without it.
  StartupTimings(bool stopWhenReached, double giveUpSeconds, bool manualClock);

  void OnFrameBegin() override;
  void OnRender() override;

  bool reached() const { return _reached; }
  /// The report, one line per figure.
  std::string Report() const;

 private:
  bool MainMenuTakesInput() const;

  bool _stopWhenReached;
  bool _manualClock;
  double _giveUpSeconds;
  Clock::time_point _frameStart{};
  double _workBeforeFirstFrame = 0;
  double _workInFrames = 0;
  double _firstFrameMs = -1;
  double _reachedMs = -1;
  double _reachedWorkMs = -1;
  double _reachedGameSeconds = 0;
  int64_t _frames = 0;
  int64_t _reachedFrame = 0;
  bool _reached = false;
};

}  // namespace app
