#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <cstdint>

namespace engine {

/// One raw input event as a backend reports it. Backends queue events on the
/// input system; the events of a frame are applied, in order, at the start of
/// the next frame (`InputSystem::OnFrameBegin`). Positions are screen pixels,
/// origin bottom-left, y up.
struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    GamepadAdded,
    GamepadRemoved,
    GamepadButtonDown,
    GamepadButtonUp,
    GamepadAxisMotion,
    /// The window lost focus: everything held is released.
    ReleaseAll,
  };

  Type type = Type::KeyDown;
  Key key = Key::Unknown;
  MouseButton mouseButton = MouseButton::Left;
  GamepadButton gamepadButton = GamepadButton::A;
  GamepadAxis gamepadAxis = GamepadAxis::LeftX;
  /// Pointer position (mouse and touch events).
  Vec2 position;
  /// Wheel steps (y positive away from the player: scroll up).
  Vec2 wheel;
  /// Touch finger id.
  int64_t finger = 0;
  /// Gamepad instance id.
  int gamepad = 0;
  /// Gamepad axis value (see `GamepadAxis` for the range).
  float value = 0;

  static InputEvent KeyEvent(Key k, bool down) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = k;
    return e;
  }
  static InputEvent MouseMoveEvent(Vec2 p) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = p;
    return e;
  }
  static InputEvent MouseButtonEvent(MouseButton b, bool down, Vec2 p) {
    InputEvent e;
    e.type = down ? Type::MouseButtonDown : Type::MouseButtonUp;
    e.mouseButton = b;
    e.position = p;
    return e;
  }
  static InputEvent WheelEvent(Vec2 steps) {
    InputEvent e;
    e.type = Type::MouseWheel;
    e.wheel = steps;
    return e;
  }
  static InputEvent TouchEvent(Type t, int64_t finger, Vec2 p) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.position = p;
    return e;
  }
  static InputEvent GamepadEvent(Type t, int pad) {
    InputEvent e;
    e.type = t;
    e.gamepad = pad;
    return e;
  }
  static InputEvent GamepadButtonEvent(int pad, GamepadButton b, bool down) {
    InputEvent e;
    e.type = down ? Type::GamepadButtonDown : Type::GamepadButtonUp;
    e.gamepad = pad;
    e.gamepadButton = b;
    return e;
  }
  static InputEvent GamepadAxisEvent(int pad, GamepadAxis a, float v) {
    InputEvent e;
    e.type = Type::GamepadAxisMotion;
    e.gamepad = pad;
    e.gamepadAxis = a;
    e.value = v;
    return e;
  }
};

}  // namespace engine
