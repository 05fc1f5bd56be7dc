/*
 * Times the start-up from two hooks around each frame: one stamps the start, the other closes the
 * frame, adds its length to a running sum and asks whether the main menu takes input yet. The
 * first frame with a yes freezes the figures, and the report turns them into text. Both hooks
 * share the frame's start time, so the begin hook has to run before the render hook in each frame.
 */
#include "app/StartupTimings.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneManager.h"
#include "game/ui/popup/PopupBase.h"

#include <fmt/format.h>

namespace app {

namespace {

// Set while static data is initialised, before main runs: the nearest
// moment to the process start that the program itself can take.
const StartupTimings::Clock::time_point PROCESS_START = StartupTimings::Clock::now();

double MillisecondsBetween(StartupTimings::Clock::time_point from,
                           StartupTimings::Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

// Valid from main on; a static initialiser in another source file could run first and read a zero
// time.
StartupTimings::Clock::time_point StartupTimings::ProcessStart() {
  return PROCESS_START;
}

StartupTimings::StartupTimings(bool stopWhenReached, double giveUpSeconds, bool manualClock)
    : _stopWhenReached(stopWhenReached), _manualClock(manualClock), _giveUpSeconds(giveUpSeconds) {}

void StartupTimings::OnFrameBegin() {
  _frameStart = Clock::now();
  // The count rises only when a frame ends, so this is taken in the first frame alone.
  if (_frames == 0) _workBeforeFirstFrame = MillisecondsBetween(PROCESS_START, _frameStart);
}

bool StartupTimings::MainMenuTakesInput() const {
  const engine::SceneManager& scenes = engine::SceneManager::Current();
  if (scenes.GetActiveScene().buildIndex != static_cast<int>(Velmo::Enum::Scene::Game))
    return false;
  // A load can be under way while the game scene is still the active one.
  if (scenes.isLoading()) return false;
  Velmo::Manager* hub = Velmo::Manager::GetInstance();
  if (!hub) return false;
  if (hub->Scene && hub->Scene->isChanging()) return false;
  if (Velmo::SceneLoading* loading = hub->SceneLoading.get();
      loading && loading->gameObject()->activeInHierarchy())
    return false;
  // An empty stack is not enough: the close flag has to be clear as well.
  return Velmo::PopupBase::PopupStack().empty() && !Velmo::PopupBase::AlredyTriggerClose;
}

void StartupTimings::OnRender() {
  // Read before anything else, so the menu checks below are not charged to this frame.
  const Clock::time_point end = Clock::now();
  ++_frames;
  _workInFrames += MillisecondsBetween(_frameStart, end);
  if (_frames == 1) _firstFrameMs = MillisecondsBetween(PROCESS_START, end);
  if (_reached) return;
  if (MainMenuTakesInput()) {
    _reached = true;
    _reachedFrame = _frames;
    _reachedMs = MillisecondsBetween(PROCESS_START, end);
    // A copy, because the running sum goes on growing in later frames.
    _reachedWorkMs = _workBeforeFirstFrame + _workInFrames;
    _reachedGameSeconds = engine::Time::unscaledTime();
    if (_stopWhenReached) engine::Engine::Current().RequestQuit();
    return;
  }
  // Giving up applies only when asked to stop at the menu; otherwise the run goes on.
  if (_stopWhenReached && engine::Time::unscaledTime() > _giveUpSeconds)
    engine::Engine::Current().RequestQuit();
}

std::string StartupTimings::Report() const {
  std::string out = "Start-up timings (milliseconds from process start):\n";
  // Shows -1.0 when no frame was drawn.
  out += fmt::format("  first frame drawn: {:.1f} ms (all of it our own work)\n", _firstFrameMs);
  if (!_reached) {
    out += fmt::format(
        "  main menu: not reached in {} frames (a popup may be waiting for an answer)\n", _frames);
    return out;
  }
  // On a manual clock every game-clock second is a designed wait; on the
  // real one the waits are what the frames did not use.
  const double waitsMs = _manualClock ? _reachedGameSeconds * 1000.0 : _reachedMs - _reachedWorkMs;
  out +=
      fmt::format("  main menu takes input: frame {}, {:.1f} ms wall clock, {:.2f} s game clock\n",
                  _reachedFrame, _reachedMs, _reachedGameSeconds);
  // For example, the menu reached at 5000 ms with 1200 ms of work gives 3800 ms on the real clock;
  // on a manual clock 3.5 game seconds give 3500 ms.
  out +=
      fmt::format("  designed waits (splash fades, loading screen minimum): {:.0f} ms\n", waitsMs);
  // The share in frames is the frozen total less the work before the first frame, so the two parts
  // add up even if more frames followed.
  out += fmt::format(
      "  our own work: {:.1f} ms ({:.1f} ms before the first frame, {:.1f} ms in frames)\n",
      _reachedWorkMs, _workBeforeFirstFrame, _reachedWorkMs - _workBeforeFirstFrame);
  return out;
}

}  // namespace app
