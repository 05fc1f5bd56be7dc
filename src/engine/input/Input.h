#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

#include <string_view>

namespace engine {

/// What the game reads about input, for the current frame. Every query reads
/// the state `InputSystem` settled at the frame's start; without an
/// installed input system everything reads as released, centred and empty.
/// Main thread only.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKeyDown();

  /// Went down this frame: Escape, the Android/TV Back key, gamepad B or
  /// gamepad Start; false once the press was used this frame (`UseBackKey`).
  static bool backKeyDown();
  /// Takes this frame's back-key press: `backKeyDown` reads false for the
  /// rest of the frame, and the next press counts again. Whoever acts on
  /// Back calls it as it acts (an overlay or popup that closes, a panel
  /// that steps back), so that nobody after it in the same frame (the
  /// screen that pauses the game on Back) acts on the same press. It only
  /// helps those who read the key later: overlays that must win take the
  /// key in the event system's cancel step, before any Update runs. The raw
  /// keys (`GetKeyDown(Key::Escape)`) are left as they are, which is why
  /// Back is read through `backKeyDown`. Returns whether there was an
  /// unused press this frame.
  static bool UseBackKey();
  /// Went down this frame: Enter, keypad Enter, the TV remote's OK
  /// (`Key::Select`) or gamepad A.
  static bool submitDown();

  /// "Horizontal" or "Vertical", from -1 to 1 (see `InputSystem`); any other
  /// name reads 0 and is reported once as a warning.
  static float GetAxis(std::string_view axisName);
  /// The same values: there is no smoothing to skip.
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Screen pixels, origin bottom-left, y up.
  static Vec2 mousePosition();
  static Vec2 mouseScrollDelta();
  static bool mousePresent();

  /// The primary pointer: the mouse's left button, which the first finger
  /// drives too on a touch screen.
  static Vec2 pointerPosition() { return mousePosition(); }
  static bool pointerPressed() { return GetMouseButton(0); }
  static bool pointerDown() { return GetMouseButtonDown(0); }
  static bool pointerUp() { return GetMouseButtonUp(0); }

  static int touchCount();
  /// The `index`th touch of this frame; a default touch when out of range.
  static Touch GetTouch(int index);

  static int gamepadCount();
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  static float GetGamepadAxis(GamepadAxis axis);

  /// The installed input system of the current engine, or null.
  static InputSystem* system() { return InputSystem::Current(); }
};

}  // namespace engine
