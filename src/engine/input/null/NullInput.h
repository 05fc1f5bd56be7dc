#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"

#include <cstdint>

namespace engine {

/// No device: the queue holds only what code injects.
class NullInputBackend final : public InputBackend {
 public:
  const char* name() const override { return "null"; }
  bool hasDevice() const override { return false; }
  void Shutdown() override {}
};

/// Input injected by code: tests and scripted players drive the current
/// engine's input system through these. Each call queues an event that is
/// applied at the start of the next frame, exactly as a device's would be.
/// Positions are screen pixels, origin bottom-left. Without an installed
/// input system a call logs a warning and does nothing. Main thread only.
class NullInput {
 public:
  static void PressKey(Key key);
  static void ReleaseKey(Key key);
  /// Down and up within the same frame.
  static void TapKey(Key key);

  static void MovePointer(float x, float y);
  static void PointerDown(float x, float y, MouseButton button = MouseButton::Left);
  static void PointerUp(float x, float y, MouseButton button = MouseButton::Left);
  /// Wheel steps; y positive scrolls up.
  static void Scroll(float dx, float dy);

  static void TouchDown(int64_t finger, float x, float y);
  static void TouchMove(int64_t finger, float x, float y);
  static void TouchUp(int64_t finger, float x, float y);
  static void TouchCancel(int64_t finger);

  /// Connects a pad and returns its instance id (unique in the process).
  static int ConnectGamepad();
  static void DisconnectGamepad(int pad);
  static void PressGamepadButton(int pad, GamepadButton button);
  static void ReleaseGamepadButton(int pad, GamepadButton button);
  /// Sticks -1..1 with y up, triggers 0..1.
  static void SetGamepadAxis(int pad, GamepadAxis axis, float value);

  /// As when the window loses focus: everything held is released.
  static void LoseFocus();
};

}  // namespace engine
