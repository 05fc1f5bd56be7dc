#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <functional>

namespace engine {
class Text;
}

namespace Velmo {

/// The on-screen seconds of the revive window. The countdown runs on another
/// object (the scene's screen unless told otherwise), so it goes on while
/// this label's object is hidden; its one-second steps are game time, and
/// they wait while the player is away (the window unfocused or the game in
/// the background), so the revive is not lost to a phone call.
class CountdownTimer : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Text;

  /// Shows `seconds`, `seconds - 1`, ... 1, a second each, then runs
  /// `callback` and hides the label. A countdown already running is
  /// replaced (its callback never runs).
  void StartCountdown(int seconds, std::function<void()> callback);
  /// Stops the running countdown; the label keeps what it shows.
  void AbortCountdown();
  bool IsCounting() const { return _routine.IsRunning(); }
  /// The object the countdown runs on; the scene's screen when unset.
  void SetMainRoutine(engine::Behaviour* owner) { _mainRoutine = owner; }

 private:
  engine::Task Countdown(int seconds, std::function<void()> callback);

  engine::TaskHandle _routine;
  engine::Ref<engine::Behaviour> _mainRoutine;
};

}  // namespace Velmo
