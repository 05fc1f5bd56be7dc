#include "game/gameplay/gameover/CountdownTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Text.h"
#include "game/core/ScreenBase.h"

#include <string>

namespace Velmo {

namespace {

bool PlayerIsAway() {
  const engine::Platform* platform = engine::Platform::Current();
  return platform && platform->playerAway();
}

}  // namespace

void CountdownTimer::StartCountdown(int seconds, std::function<void()> callback) {
  if (!_mainRoutine) _mainRoutine = ScreenBase::GetInstance();
  // Without a screen object the label's own object keeps the time.
  engine::Behaviour* owner = _mainRoutine ? _mainRoutine.get() : this;
  if (_routine.IsRunning()) owner->StopTask(_routine);
  _routine = {};
  _routine = owner->StartTask(Countdown(seconds, std::move(callback)));
}

void CountdownTimer::AbortCountdown() {
  engine::Log::Info("Countdown is stopped");
  if (!_routine.IsRunning()) return;
  engine::Behaviour* owner = _mainRoutine ? _mainRoutine.get() : this;
  owner->StopTask(_routine);
  _routine = {};
}

engine::Task CountdownTimer::Countdown(int seconds, std::function<void()> callback) {
  engine::Ref<CountdownTimer> self(this);
  gameObject()->SetActive(true);
  int remaining = seconds;
  while (true) {
    if (!self) co_return;
    if (remaining <= 0) {
      // Forgotten first: the callback may start the next countdown.
      _routine = {};
      if (callback) callback();
      if (self) gameObject()->SetActive(false);
      co_return;
    }
    if (engine::Text* text = Text.get()) text->SetText(std::to_string(remaining));
    --remaining;
    // A second of game time, not counting the frames the player was away.
    double until = engine::Time::time() + 1.0;
    do {
      co_await engine::NextFrame{};
      if (!self) co_return;
      if (PlayerIsAway()) until += engine::Time::deltaTime();
    } while (engine::Time::time() < until);
  }
}

}  // namespace Velmo
