#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

/// The platform layer: window, event pump, application lifecycle. Exactly
/// one is installed per engine, before every other system, so its
/// `OnFrameBegin` reads the platform's events first in each frame.
///
/// The lifecycle events are raised on the main thread during `OnFrameBegin`.
/// The game pauses itself on `focusLost` and `enteredBackground`.
class Platform : public System {
 public:
  Platform();

  /// The installed platform of the current engine, or null.
  static Platform* Current();

  /// The player is away: the window has lost focus, or the application is
  /// in the background, by the lifecycle events raised so far.
  bool playerAway() const { return _unfocused || _inBackground; }

  /// The window lost keyboard focus (or was minimised).
  Event<> focusLost;
  Event<> focusGained;
  /// The application went to the background (mobile) or was hidden.
  Event<> enteredBackground;
  Event<> enteredForeground;
  /// The user asked to close the application; the engine quits after it.
  Event<> quitRequested;
  /// The drawable size changed: new width and height in pixels.
  Event<int, int> resized;

  /// Whether there is a real window (false for the headless platform).
  virtual bool hasWindow() const = 0;
  virtual bool fullscreen() const { return false; }
  virtual void SetFullscreen(bool value) { (void)value; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

  /// Converts a point in window coordinates (origin top-left, y down, as
  /// pointer events report them) to screen pixels (origin bottom-left, y up).
  virtual Vec2 WindowToScreenPoint(Vec2 windowPoint) const;

 private:
  bool _unfocused = false;
  bool _inBackground = false;
};

}  // namespace engine
