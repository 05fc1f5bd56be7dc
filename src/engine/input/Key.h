#pragma once

#include <cstdint>

namespace engine {

/// A physical key, by its position on the keyboard (USB HID usage ids, so a
/// layout change never moves the game's controls). Every id below
/// `Key::COUNT` is tracked, named or not.
enum class Key : uint16_t {
  Unknown = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Return = 40,
  Escape = 41,
  Backspace = 42,
  Tab = 43,
  Space = 44,
  Minus = 45,
  Equals = 46,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen = 70,
  ScrollLock = 71,
  Pause = 72,
  Insert = 73,
  Home = 74,
  PageUp = 75,
  Delete = 76,
  End = 77,
  PageDown = 78,
  Right = 79,
  Left = 80,
  Down = 81,
  Up = 82,
  KeypadDivide = 84,
  KeypadMultiply = 85,
  KeypadMinus = 86,
  KeypadPlus = 87,
  KeypadEnter = 88,
  Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0,
  Menu = 118,
  /// The OK (centre) key of a TV remote's direction pad.
  Select = 119,
  LeftControl = 224,
  LeftShift = 225,
  LeftAlt = 226,
  LeftGui = 227,
  RightControl = 228,
  RightShift = 229,
  RightAlt = 230,
  RightGui = 231,
  /// The Android system Back button (and a TV remote's Back).
  AndroidBack = 270,
  COUNT = 512,
};

/// Buttons of a gamepad, named by position on an Xbox-style layout (SDL's
/// game-controller mapping makes every supported pad look like one).
enum class GamepadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  COUNT,
};

/// Axes of a gamepad. Sticks read -1 to 1 with y up (pushing a stick away
/// from the player is positive); triggers read 0 to 1.
enum class GamepadAxis : uint8_t {
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  COUNT,
};

/// Mouse buttons as the input facade numbers them.
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2, COUNT = 3 };

}  // namespace engine
