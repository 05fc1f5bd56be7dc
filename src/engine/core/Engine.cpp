/*
 * Owns the clock, scheduler, world, scenes and module systems, and drives them through one fixed
 * order of phases per frame. `Run` and `StepFrame` both go through `RunFrame`, which turns clock
 * readings into the shared `Time` state and then calls each phase in turn. `Quit` runs the
 * shutdown hooks once, and the destructor calls it before taking the parts down. Code elsewhere
 * finds the live engine through `Current`, so only one may exist at a time.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <thread>

namespace engine {
namespace {
// The one process-wide pointer of the engine: every module reaches its state through it.
Engine* g_engine = nullptr;
}  // namespace

// Slots count up from 0 and are not handed out twice in a process, even when two threads ask at
// once.
size_t detail::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine::Engine(std::unique_ptr<IClock> clock)
    : _clock(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {
  assert(!g_engine && "one engine at a time");
  g_engine = this;
  // `Time` is static and outlives an engine, so a second one would otherwise start with the first
  // one's frame count and times.
  Time::_s = Time::State{};
  _scheduler = std::make_unique<Scheduler>();
  _world = std::make_unique<World>(*_scheduler);
  _scenes = std::make_unique<SceneManager>(*_world);
  _startTime = _clock->Now();
  _lastTime = _startTime;
}

Engine::~Engine() {
  Quit();
  // Modules reach the world, scheduler and scenes through this engine, so each
  // is emptied while all of them still stand, and only then taken down.
  _scheduler->Clear();
  _world->DestroyAll();
  _scenes.reset();
  _world.reset();
  _scheduler.reset();
  // Systems go in reverse order of adding, so a later one is destroyed before those it was added
  // after.
  for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) it->reset();
  _systems.clear();
  _systemSlots.clear();
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Current() {
  assert(g_engine && "no engine is running");
  return *g_engine;
}

bool Engine::HasCurrent() {
  return g_engine != nullptr;
}

void Engine::FixedSteps(float scaledDelta) {
  auto& s = Time::_s;
  _fixedAccumulator += scaledDelta;
  // Float accumulation must not lose a step to rounding (0.02 + 0.02 ...).
  const double step = s.fixedDelta;
  // With a step of 0.02, a delta of 0.05 runs two steps and leaves 0.01 for the next frame. The
  // scale is read again on each pass, so a step that sets it to 0 ends the loop.
  while (_fixedAccumulator + 1e-9 >= step && s.scale > 0) {
    _fixedAccumulator -= step;
    s.fixedTime += step;
    s.inFixed = true;
    _world->RunFixedUpdate();
    AfterPhase();
    for (auto& sys : _systems) sys->OnFixedStep();
    AfterPhase();
    _scheduler->ResumeFixedStep();
    AfterPhase();
    s.inFixed = false;
  }
  // The tolerance can let a step run on slightly too little time, leaving a tiny negative
  // remainder.
  if (_fixedAccumulator < 0) _fixedAccumulator = 0;
}

void Engine::RunFrame() {
  if (_hasQuit) return;
  auto& s = Time::_s;
  const double now = _clock->Now();
  const double real = std::max(0.0, now - _lastTime);
  _lastTime = now;

  s.frame += 1;
  _scheduler->SetFrame(s.frame);
  s.unscaledDelta = static_cast<float>(real);
  // The cap applies before the scale; the unscaled delta and time keep the full gap after a stall.
  s.delta = std::min(static_cast<float>(real), Time::MAXIMUM_DELTA) * s.scale;
  s.time += s.delta;
  s.unscaledTime += real;
  s.realtime = now - _startTime;
  _inFrame = true;
  _scenes->SetInFrame(true);
  FrameWatch* watch = _watch.get();
  auto mark = [watch](FrameWatch::Phase phase) {
    if (watch) watch->Mark(phase);
  };
  if (watch) watch->Begin();

  // 1. Platform events and input.
  for (auto& sys : _systems) sys->OnFrameBegin();
  AfterPhase();
  mark(FrameWatch::Input);
  // 2. Fixed steps.
  FixedSteps(s.delta);
  mark(FrameWatch::Fixed);
  // 3. Event system.
  for (auto& sys : _systems) sys->OnEvents();
  AfterPhase();
  mark(FrameWatch::Events);
  // 4. Start, then Update.
  _world->RunStartAndUpdate();
  AfterPhase();
  mark(FrameWatch::Update);
  // 5. Scene activation, outside completions, tasks and delayed calls.
  _scenes->Update();
  for (auto& sys : _systems) sys->OnPoll();
  AfterPhase();
  mark(FrameWatch::Scenes);
  _scheduler->ResumeFrame();
  AfterPhase();
  mark(FrameWatch::Tasks);
  // 6. Animation.
  for (auto& sys : _systems) sys->OnAnimate();
  AfterPhase();
  mark(FrameWatch::Animate);
  // 7. LateUpdate.
  _world->RunLateUpdate();
  // 8. Deferred destruction.
  AfterPhase();
  mark(FrameWatch::Late);
  // 9. Rendering.
  for (auto& sys : _systems) sys->OnRender();
  AfterPhase();
  mark(FrameWatch::Render);
  // 10. End of frame.
  _scheduler->ResumeEndOfFrame();
  AfterPhase();
  mark(FrameWatch::EndOfFrame);
  if (watch) watch->End(s.frame);

  _scenes->SetInFrame(false);
  _inFrame = false;
}

void Engine::WatchFrames(bool on) {
  if (on && !_watch) _watch = std::make_unique<FrameWatch>();
  if (!on) _watch.reset();
}

void Engine::StepFrame(double dt) {
  // With any other clock `dt` is ignored and the frame covers the time really elapsed.
  if (ManualClock* clock = manualClock()) clock->Advance(dt);
  RunFrame();
}

int Engine::Run(int maxFrames, double fixedDelta) {
  int frames = 0;
  ManualClock* manual = manualClock();
  while (!_quitRequested && !_hasQuit && (maxFrames <= 0 || frames < maxFrames)) {
    const double started = _clock->Now();
    if (manual && fixedDelta > 0) manual->Advance(fixedDelta);
    RunFrame();
    ++frames;
    if (!manual && _frameRateCap > 0) {
      // A cap of 50 allows 0.02 s per frame, so one that took 0.015 s sleeps about 0.005 s.
      const double rest = 1.0 / _frameRateCap - (_clock->Now() - started);
      if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
  }
  return frames;
}

void Engine::Quit() {
  if (_hasQuit) return;
  // Set before the hooks run, so a `Quit` called from one of them returns at once.
  _hasQuit = true;
  _world->RunApplicationQuit();
  _world->FlushDestroyed();
  _world->DestroyAll();
  _scheduler->Clear();
  for (auto& sys : _systems) sys->OnShutdown();
}

}  // namespace engine
