#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during this frame. A finger that lifts stays in
/// the list for the frame in which it lifted (phase Ended or Canceled).
struct Touch {
  int64_t fingerId = 0;
  /// Screen pixels, origin bottom-left.
  Vec2 position;
  /// Movement since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  /// Went down during this frame (true even when it also lifted in it).
  bool pressedThisFrame = false;
  /// Lifted or was cancelled during this frame.
  bool releasedThisFrame = false;
};

/// The input state of the current frame and the queue that backends fill.
///
/// Backends (SDL, or the null one tests drive) call `Queue` whenever an
/// event arrives; `OnFrameBegin` (frame step 1) applies the queued events in
/// order, so everything the game reads stays the same for the whole frame:
/// "went down this frame" is true from the frame's start to its end, for
/// exactly one frame. A key pressed and released within one frame reads as
/// down and up (not held) in that frame. Install it after the platform, so
/// the platform pumps its events first. Main thread only.
class InputSystem final : public System {
 public:
  /// Stick values inside this dead zone read 0; outside it the rest of the
  /// range is stretched back to 0..1 so a stick starts moving gently.
  static constexpr float STICK_DEAD_ZONE = 0.2f;

  InputSystem();

  /// What feeds the queue (the null backend until one is set).
  InputBackend& backend() { return *_backend; }
  /// Whether events come from real devices.
  bool hasDevice() const { return _backend->hasDevice(); }
  /// Replaces the backend; the old one is shut down.
  void SetBackend(std::unique_ptr<InputBackend> backend);

  /// The installed input system of the current engine, or null.
  static InputSystem* Current();

  /// Adds an event for the next settle. Safe to call during a frame (the
  /// event is applied at the next frame's start).
  void Queue(const InputEvent& event);

  void OnFrameBegin() override;
  void OnShutdown() override;

  // Keyboard.
  bool GetKey(Key key) const { return Index(key) < KEYS && _keyHeld[Index(key)]; }
  bool GetKeyDown(Key key) const { return Index(key) < KEYS && _keyDown[Index(key)]; }
  bool GetKeyUp(Key key) const { return Index(key) < KEYS && _keyUp[Index(key)]; }
  bool anyKeyDown() const;

  /// This frame's back-key press was taken (`Input::UseBackKey`); cleared
  /// at the next frame's start.
  bool backKeyUsed() const { return _backKeyUsed; }
  void UseBackKey() { _backKeyUsed = true; }

  // Mouse (a touch drives the left button too while `simulateMouseWithTouches`).
  bool GetMouseButton(MouseButton b) const { return _mouseHeld[MouseIndex(b)]; }
  bool GetMouseButtonDown(MouseButton b) const { return _mouseDown[MouseIndex(b)]; }
  bool GetMouseButtonUp(MouseButton b) const { return _mouseUp[MouseIndex(b)]; }
  Vec2 mousePosition() const { return _mousePosition; }
  Vec2 mouseDelta() const { return _mouseDelta; }
  /// Wheel steps this frame; y positive scrolls up.
  Vec2 mouseScrollDelta() const { return _wheel; }
  /// A real mouse has reported since the last touch. The event system uses
  /// it so a finger's last position never leaves a hovered control behind.
  bool mousePresent() const { return _mousePresent; }
  bool simulateMouseWithTouches() const { return _simulateMouse; }
  void SetSimulateMouseWithTouches(bool value) { _simulateMouse = value; }

  // Touch.
  const std::vector<Touch>& touches() const { return _touches; }

  // Gamepads.
  /// Connected pads' instance ids, in connection order.
  std::vector<int> gamepads() const;
  int gamepadCount() const { return static_cast<int>(_pads.size()); }
  /// The pad that was used last (or the first connected one); -1 if none.
  int gamepadInUse() const { return _padInUse; }
  /// Button state of one pad, or of any pad when `pad` is -1.
  bool GetGamepadButton(GamepadButton b, int pad = -1) const;
  bool GetGamepadButtonDown(GamepadButton b, int pad = -1) const;
  bool GetGamepadButtonUp(GamepadButton b, int pad = -1) const;
  /// Raw axis of one pad (the pad in use when -1); 0 for an unknown pad.
  float GetGamepadAxis(GamepadAxis axis, int pad = -1) const;

  /// "Horizontal" or "Vertical" from -1 to 1: the strongest of the arrow
  /// keys, W/A/S/D, every pad's D-pad and left stick (dead zone applied).
  /// No smoothing: a key gives its full value at once.
  float HorizontalAxis() const { return Axis(true); }
  float VerticalAxis() const { return Axis(false); }

  /// A pad was connected (its instance id).
  Event<int> gamepadConnected;
  /// A pad was disconnected (its instance id).
  Event<int> gamepadDisconnected;
  /// The pad in use was disconnected: the game pauses itself on this.
  Event<int> gamepadInUseDisconnected;

 private:
  static constexpr size_t KEYS = static_cast<size_t>(Key::COUNT);
  static constexpr size_t BUTTONS = static_cast<size_t>(GamepadButton::COUNT);
  static constexpr size_t AXES = static_cast<size_t>(GamepadAxis::COUNT);
  static constexpr size_t MOUSE_BUTTONS = static_cast<size_t>(MouseButton::COUNT);

  struct Pad {
    int id = 0;
    std::bitset<BUTTONS> held, down, up;
    std::array<float, AXES> axes{};
  };

  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static size_t MouseIndex(MouseButton b) {
    return static_cast<size_t>(b) < MOUSE_BUTTONS ? static_cast<size_t>(b) : 0;
  }
  static float ApplyDeadZone(float v);

  void Apply(const InputEvent& e);
  void SetKey(size_t index, bool down);
  void SetMouse(MouseButton b, bool down);
  void TouchDown(int64_t finger, Vec2 p);
  void TouchMove(int64_t finger, Vec2 p);
  void TouchUp(int64_t finger, Vec2 p, bool cancelled);
  void ReleaseAll();
  Pad* FindPad(int id);
  const Pad* FindPad(int id) const;
  float Axis(bool horizontal) const;

  std::unique_ptr<InputBackend> _backend;
  std::vector<InputEvent> _queue;
  std::vector<InputEvent> _applying;

  std::bitset<KEYS> _keyHeld, _keyDown, _keyUp;
  std::bitset<MOUSE_BUTTONS> _mouseHeld, _mouseDown, _mouseUp;
  Vec2 _mousePosition;
  Vec2 _mouseDelta;
  Vec2 _wheel;
  bool _mousePresent = false;
  bool _backKeyUsed = false;
  bool _simulateMouse = true;
  bool _hasPrimaryTouch = false;
  int64_t _primaryTouch = 0;

  std::vector<Touch> _touches;
  std::vector<Pad> _pads;
  int _padInUse = -1;

  std::vector<int> _connected;
  std::vector<int> _disconnected;
  std::vector<int> _inUseLost;
};

}  // namespace engine
