/*
 * Turns queued raw input events into a per-frame state of keys, mouse, touches and gamepads. Queue
 * only stores an event; OnFrameBegin clears the previous frame's edges, runs the stored events
 * through Apply in order, then notifies the gamepad listeners. Held flags last across frames,
 * while down and up flags live for one frame and are set only when a held flag changes. The first
 * finger can also drive the mouse state, so pointer code may read the mouse alone. The query
 * methods at the end only read what the last OnFrameBegin left.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/null/NullInput.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputSystem::InputSystem() : _backend(std::make_unique<NullInputBackend>()) {}

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
  _backend->Shutdown();
  // A null argument falls back to the null backend, so _backend always points to something and
  // Shutdown needs no check.
  _backend = backend ? std::move(backend) : std::make_unique<NullInputBackend>();
}

void InputSystem::OnShutdown() {
  _backend->Shutdown();
}

InputSystem* InputSystem::Current() {
  // Checked first so that input can be asked for while no engine exists; callers then get null.
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<InputSystem>();
}

void InputSystem::Queue(const InputEvent& event) {
  _queue.push_back(event);
}

void InputSystem::OnFrameBegin() {
  // Last frame's edges end here.
  _keyDown.reset();
  _keyUp.reset();
  _mouseDown.reset();
  _mouseUp.reset();
  _mouseDelta = {};
  _wheel = {};
  _backKeyUsed = false;
  for (Pad& pad : _pads) {
    pad.down.reset();
    pad.up.reset();
  }
  // A finished touch stays listed for the frame in which it ended, so readers can see that phase.
  // It must go before the loop below, which would turn it into a stationary touch that never
  // leaves.
  std::erase_if(_touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    t.pressedThisFrame = false;
    t.releasedThisFrame = false;
  }

  // Events queued while applying (by a listener below) wait for the next frame.
  _applying.swap(_queue);
  for (const InputEvent& e : _applying) Apply(e);
  // Leaves an empty buffer for the next swap; events left here would become the new queue and be
  // applied twice.
  _applying.clear();

  // Listeners run once the frame's state is complete, so they can read it.
  std::vector<int> connected, disconnected, inUseLost;
  // Moving the ids into locals empties the members first, so each change is announced once.
  connected.swap(_connected);
  disconnected.swap(_disconnected);
  inUseLost.swap(_inUseLost);
  for (int id : connected) gamepadConnected.Invoke(id);
  for (int id : disconnected) gamepadDisconnected.Invoke(id);
  for (int id : inUseLost) gamepadInUseDisconnected.Invoke(id);
}

void InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      if (Index(e.key) < KEYS && e.key != Key::Unknown) SetKey(Index(e.key), e.type == T::KeyDown);
      break;
    case T::MouseMove:
      _mousePresent = true;
      // Moves within a frame add up: from x 10 to 14 and then to 11 gives 4 - 3 = 1.
      _mouseDelta += e.position - _mousePosition;
      _mousePosition = e.position;
      break;
    case T::MouseButtonDown:
    case T::MouseButtonUp:
      _mousePresent = true;
      _mouseDelta += e.position - _mousePosition;
      _mousePosition = e.position;
      SetMouse(e.mouseButton, e.type == T::MouseButtonDown);
      break;
    case T::MouseWheel:
      _wheel += e.wheel;
      break;
    case T::TouchDown:
      TouchDown(e.finger, e.position);
      break;
    case T::TouchMove:
      TouchMove(e.finger, e.position);
      break;
    case T::TouchUp:
    case T::TouchCancel:
      TouchUp(e.finger, e.position, e.type == T::TouchCancel);
      break;
    case T::GamepadAdded:
      if (!FindPad(e.gamepad)) {
        Pad pad;
        pad.id = e.gamepad;
        _pads.push_back(pad);
        // A new pad takes over only when none is in use; otherwise the current one stays until
        // another pad shows activity.
        if (_padInUse < 0) _padInUse = e.gamepad;
        _connected.push_back(e.gamepad);
      }
      break;
    case T::GamepadRemoved:
      if (FindPad(e.gamepad)) {
        std::erase_if(_pads, [&](const Pad& p) { return p.id == e.gamepad; });
        _disconnected.push_back(e.gamepad);
        if (_padInUse == e.gamepad) {
          // No other pad is promoted here. One becomes the pad in use by a button press, by an
          // axis beyond the dead zone, or by being newly added.
          _padInUse = -1;
          _inUseLost.push_back(e.gamepad);
        }
      }
      break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
      if (Pad* pad = FindPad(e.gamepad)) {
        const size_t b = static_cast<size_t>(e.gamepadButton);
        if (b >= BUTTONS) break;
        const bool down = e.type == T::GamepadButtonDown;
        // Only a change of state makes an edge, so a repeated report does nothing. A press also
        // makes this the pad in use; a release does not.
        if (down && !pad->held[b]) {
          pad->held[b] = true;
          pad->down[b] = true;
          _padInUse = pad->id;
        } else if (!down && pad->held[b]) {
          pad->held[b] = false;
          pad->up[b] = true;
        }
      }
      break;
    case T::GamepadAxisMotion:
      if (Pad* pad = FindPad(e.gamepad)) {
        const size_t a = static_cast<size_t>(e.gamepadAxis);
        // A NaN or infinite value is dropped and the axis keeps its last reading.
        if (a >= AXES || !std::isfinite(e.value)) break;
        const bool trigger =
            e.gamepadAxis == GamepadAxis::LeftTrigger || e.gamepadAxis == GamepadAxis::RightTrigger;
        pad->axes[a] = trigger ? math::Clamp01(e.value) : math::Clamp(e.value, -1.0f, 1.0f);
        // The threshold keeps a slightly off-centre stick from claiming the role of pad in use.
        if (std::fabs(pad->axes[a]) > STICK_DEAD_ZONE) _padInUse = pad->id;
      }
      break;
    case T::ReleaseAll:
      ReleaseAll();
      break;
  }
}

// Key repeat makes no new down edge, because the key is already held. A press and release in one
// frame leaves both edges set with the key no longer held.
void InputSystem::SetKey(size_t index, bool down) {
  if (down && !_keyHeld[index]) {
    _keyHeld[index] = true;
    _keyDown[index] = true;
  } else if (!down && _keyHeld[index]) {
    _keyHeld[index] = false;
    _keyUp[index] = true;
  }
}

void InputSystem::SetMouse(MouseButton b, bool down) {
  const size_t i = MouseIndex(b);
  if (down && !_mouseHeld[i]) {
    _mouseHeld[i] = true;
    _mouseDown[i] = true;
  } else if (!down && _mouseHeld[i]) {
    _mouseHeld[i] = false;
    _mouseUp[i] = true;
  }
}

void InputSystem::TouchDown(int64_t finger, Vec2 p) {
  auto it = std::find_if(_touches.begin(), _touches.end(),
                         [&](const Touch& t) { return t.fingerId == finger; });
  if (it != _touches.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
    return;  // already down: a duplicate report
  // A finger that lifted and landed again within one frame replaces its ended entry, keeping one
  // touch per finger id.
  if (it != _touches.end()) _touches.erase(it);
  Touch t;
  t.fingerId = finger;
  t.position = p;
  t.phase = TouchPhase::Began;
  t.pressedThisFrame = true;
  _touches.push_back(t);

  _mousePresent = false;
  // Only one finger drives the mouse. When it lifts, fingers already down do not inherit the role;
  // the next one to land does.
  if (_simulateMouse && !_hasPrimaryTouch) {
    _hasPrimaryTouch = true;
    _primaryTouch = finger;
    _mouseDelta += p - _mousePosition;
    _mousePosition = p;
    SetMouse(MouseButton::Left, true);
  }
}

void InputSystem::TouchMove(int64_t finger, Vec2 p) {
  for (Touch& t : _touches) {
    if (t.fingerId != finger || t.releasedThisFrame) continue;
    t.deltaPosition += p - t.position;
    t.position = p;
    // Began is kept for the whole first frame even if the finger moves, so the start of a touch is
    // not hidden.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  }
  if (_hasPrimaryTouch && _primaryTouch == finger) {
    _mouseDelta += p - _mousePosition;
    _mousePosition = p;
  }
}

void InputSystem::TouchUp(int64_t finger, Vec2 p, bool cancelled) {
  for (Touch& t : _touches) {
    if (t.fingerId != finger || t.releasedThisFrame) continue;
    t.deltaPosition += p - t.position;
    t.position = p;
    t.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
    t.releasedThisFrame = true;
  }
  if (_hasPrimaryTouch && _primaryTouch == finger) {
    _hasPrimaryTouch = false;
    // The position is updated before the button is released, so the up edge is read at the point
    // where the finger left. A cancelled touch releases the button in the same way.
    _mouseDelta += p - _mousePosition;
    _mousePosition = p;
    SetMouse(MouseButton::Left, false);
  }
}

// Goes through the normal setters so that everything held gets its up edge, just as if the player
// had let go.
void InputSystem::ReleaseAll() {
  for (size_t i = 0; i < KEYS; ++i)
    if (_keyHeld[i]) SetKey(i, false);
  for (size_t i = 0; i < MOUSE_BUTTONS; ++i)
    if (_mouseHeld[i]) SetMouse(static_cast<MouseButton>(i), false);
  for (Touch& t : _touches) {
    if (t.releasedThisFrame) continue;
    t.phase = TouchPhase::Canceled;
    t.releasedThisFrame = true;
  }
  _hasPrimaryTouch = false;
  for (Pad& pad : _pads) {
    // Or-ing keeps up edges already set this frame, and it must come before held is cleared.
    pad.up |= pad.held;
    pad.held.reset();
    pad.axes.fill(0);
  }
}

// Counts keys, mouse buttons and pad buttons, but not sticks or triggers. A touch counts when it
// presses the simulated left button.
bool InputSystem::anyKeyDown() const {
  if (_keyDown.any() || _mouseDown.any()) return true;
  for (const Pad& pad : _pads)
    if (pad.down.any()) return true;
  return false;
}

std::vector<int> InputSystem::gamepads() const {
  std::vector<int> ids;
  ids.reserve(_pads.size());
  for (const Pad& pad : _pads) ids.push_back(pad.id);
  return ids;
}

InputSystem::Pad* InputSystem::FindPad(int id) {
  for (Pad& pad : _pads)
    if (pad.id == id) return &pad;
  return nullptr;
}

const InputSystem::Pad* InputSystem::FindPad(int id) const {
  for (const Pad& pad : _pads)
    if (pad.id == id) return &pad;
  return nullptr;
}

// A negative pad asks whether the button is held on any connected pad.
bool InputSystem::GetGamepadButton(GamepadButton b, int pad) const {
  const size_t i = static_cast<size_t>(b);
  if (i >= BUTTONS) return false;
  for (const Pad& p : _pads)
    if ((pad < 0 || p.id == pad) && p.held[i]) return true;
  return false;
}

bool InputSystem::GetGamepadButtonDown(GamepadButton b, int pad) const {
  const size_t i = static_cast<size_t>(b);
  if (i >= BUTTONS) return false;
  for (const Pad& p : _pads)
    if ((pad < 0 || p.id == pad) && p.down[i]) return true;
  return false;
}

bool InputSystem::GetGamepadButtonUp(GamepadButton b, int pad) const {
  const size_t i = static_cast<size_t>(b);
  if (i >= BUTTONS) return false;
  for (const Pad& p : _pads)
    if ((pad < 0 || p.id == pad) && p.up[i]) return true;
  return false;
}

float InputSystem::GetGamepadAxis(GamepadAxis axis, int pad) const {
  const size_t i = static_cast<size_t>(axis);
  if (i >= AXES) return 0;
  // Unlike the button queries, a negative pad here means the pad in use, not all of them. With no
  // matching pad the axis reads 0.
  const Pad* p = FindPad(pad < 0 ? _padInUse : pad);
  return p ? p->axes[i] : 0.0f;
}

float InputSystem::ApplyDeadZone(float v) {
  const float magnitude = std::fabs(v);
  if (magnitude <= STICK_DEAD_ZONE) return 0;
  // Rescales the rest of the range so that output starts from 0 at the edge of the dead zone
  // instead of jumping. With a dead zone of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5.
  const float scaled = std::min(1.0f, (magnitude - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE));
  return v < 0 ? -scaled : scaled;
}

float InputSystem::Axis(bool horizontal) const {
  // A press that went down and up within one frame (a quick tap on a
  // remote when frames are slow) still moves once.
  auto key = [&](Key k) { return GetKey(k) || GetKeyDown(k) ? 1.0f : 0.0f; };
  // Right and D together still count as 1, while Right and Left together cancel to 0.
  float best =
      horizontal ? (std::max(key(Key::Right), key(Key::D)) - std::max(key(Key::Left), key(Key::A)))
                 : (std::max(key(Key::Up), key(Key::W)) - std::max(key(Key::Down), key(Key::S)));
  auto consider = [&](float v) {
    // The strongest input wins rather than the sum, so the result stays within -1 to 1. On equal
    // strength the earlier one stays: keys at -1 beat a stick at 1.
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  // Every connected pad is considered here, not just the one in use.
  for (const Pad& pad : _pads) {
    auto held = [&](GamepadButton b) { return pad.held[static_cast<size_t>(b)] ? 1.0f : 0.0f; };
    if (horizontal) {
      consider(held(GamepadButton::DPadRight) - held(GamepadButton::DPadLeft));
      consider(ApplyDeadZone(pad.axes[static_cast<size_t>(GamepadAxis::LeftX)]));
    } else {
      consider(held(GamepadButton::DPadUp) - held(GamepadButton::DPadDown));
      consider(ApplyDeadZone(pad.axes[static_cast<size_t>(GamepadAxis::LeftY)]));
    }
  }
  return best;
}

}  // namespace engine
