#pragma once

#include "engine/core/FrameWatch.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

/// A piece of the engine that runs at fixed points of the frame (input,
/// physics, event system, network polling, animation, rendering). Systems are
/// owned by the engine and outlive every game object.
class System {
 public:
  virtual ~System() = default;
  /// Step 1: read platform events and input.
  virtual void OnFrameBegin() {}
  /// Step 2, after each fixed step's FixedUpdate: physics and its callbacks.
  virtual void OnFixedStep() {}
  /// Step 3: the event system processes input.
  virtual void OnEvents() {}
  /// Step 5, before tasks resume: completions from outside (network, loads).
  virtual void OnPoll() {}
  /// Step 6: animators advance.
  virtual void OnAnimate() {}
  /// Step 9: draw the frame.
  virtual void OnRender() {}
  /// The engine is shutting down; game objects are already gone.
  virtual void OnShutdown() {}
};

namespace detail {
// Small dense numbers for system types, so a lookup by type is an index, not a search.
size_t NextSystemSlot();
template <class S>
size_t SystemSlot() {
  static const size_t SLOT = NextSystemSlot();
  return SLOT;
}
}  // namespace detail

/// The engine: world, scheduler, scenes, time and systems, and the frame
/// loop. One engine is current at a time (tests make one per test).
///
/// Frame order: platform events; fixed steps (FixedUpdate, physics, tasks
/// waiting for the fixed step) for each whole fixed delta of scaled time;
/// event system; Start then Update; scene activation, polled completions,
/// tasks and delayed calls; animation; LateUpdate; deferred destruction;
/// rendering; end-of-frame tasks. Deferred destruction also runs after each
/// of those phases.
class Engine {
 public:
  /// With no clock the machine's steady clock is used.
  explicit Engine(std::unique_ptr<IClock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  World& world() { return *_world; }
  Scheduler& scheduler() { return *_scheduler; }
  SceneManager& scenes() { return *_scenes; }
  IClock& clock() { return *_clock; }
  /// The manual clock, when the engine runs on one.
  ManualClock* manualClock() { return dynamic_cast<ManualClock*>(_clock.get()); }

  /// Adds a system; systems run in the order they were added.
  template <class S, class... A>
  S& AddSystem(A&&... args) {
    auto owned = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *owned;
    _systems.push_back(std::move(owned));
    _systemSlots.clear();
    return ref;
  }
  /// The first system that is an `S` (by dynamic type), or null. This is how
  /// every engine module finds its system: no module keeps a pointer of its own.
  /// A system being destroyed at shutdown is no longer found.
  template <class S>
  S* GetSystem() const {
    const size_t slot = detail::SystemSlot<S>();
    if (slot < _systemSlots.size() && _systemSlots[slot] != UNRESOLVED) {
      const size_t index = _systemSlots[slot];
      if (index == NO_SYSTEM) return nullptr;
      return static_cast<S*>(_systems[index].get());
    }
    if (slot >= _systemSlots.size()) _systemSlots.resize(slot + 1, UNRESOLVED);
    _systemSlots[slot] = NO_SYSTEM;
    for (size_t i = 0; i < _systems.size(); ++i)
      if (auto* t = dynamic_cast<S*>(_systems[i].get())) {
        _systemSlots[slot] = i;
        return t;
      }
    return nullptr;
  }

  /// Runs one frame with the time the clock reports.
  void RunFrame();
  /// Advances the manual clock by `dt` seconds and runs one frame.
  void StepFrame(double dt);
  /// Runs frames until quit is requested or `maxFrames` (when positive) have
  /// run. With `fixedDelta` > 0 and a manual clock, every frame advances it
  /// by that much; otherwise frames take real time. Returns frames run.
  int Run(int maxFrames = 0, double fixedDelta = 0);

  /// Frames on the real clock never come faster than this (0: no cap), so
  /// a run without vsync or without a window does not spin a core.
  void SetFrameRateCap(double framesPerSecond) { _frameRateCap = framesPerSecond; }

  /// Logs every frame that takes several times the usual, with the time
  /// of each of its phases (FrameWatch).
  void WatchFrames(bool on);
  /// The frame watch, while frames are watched.
  FrameWatch* frameWatch() { return _watch.get(); }

  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }
  /// Raises OnApplicationQuit on every behaviour, then destroys every object.
  /// Runs once; the destructor calls it if nobody did.
  void Quit();
  bool hasQuit() const { return _hasQuit; }

 private:
  void FixedSteps(float scaledDelta);
  void AfterPhase() { _world->FlushDestroyed(); }

  std::unique_ptr<IClock> _clock;
  std::unique_ptr<Scheduler> _scheduler;
  std::unique_ptr<World> _world;
  std::unique_ptr<SceneManager> _scenes;
  std::vector<std::unique_ptr<System>> _systems;
  // Per system type (by SystemSlot): its index in _systems, NO_SYSTEM, or UNRESOLVED.
  static constexpr size_t UNRESOLVED = static_cast<size_t>(-1);
  static constexpr size_t NO_SYSTEM = static_cast<size_t>(-2);
  mutable std::vector<size_t> _systemSlots;
  double _startTime = 0;
  double _lastTime = 0;
  double _fixedAccumulator = 0;
  double _frameRateCap = 0;
  std::unique_ptr<FrameWatch> _watch;
  bool _quitRequested = false;
  bool _hasQuit = false;
  bool _inFrame = false;
  Engine* _previous = nullptr;
};

}  // namespace engine
