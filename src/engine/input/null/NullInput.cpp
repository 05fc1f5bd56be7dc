/*
 * Turns calls made by code into the same InputEvent values a device backend queues, and hands each
 * to the InputSystem that is current at the moment of the call. The only state kept here is the
 * pad id counter: held keys and fingers live in the input system, so a press stays held until a
 * matching release or LoseFocus is sent. Calls between two frames are applied in the order they
 * were made.
 */
#include "engine/input/null/NullInput.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

void Send(const InputEvent& e) {
  if (InputSystem* s = InputSystem::Current()) {
    s->Queue(e);
    return;
  }
  Log::Warning("Injected input ignored: no input system is installed");
}

using T = InputEvent::Type;

}  // namespace

void NullInput::PressKey(Key key) {
  Send(InputEvent::KeyEvent(key, true));
}
void NullInput::ReleaseKey(Key key) {
  Send(InputEvent::KeyEvent(key, false));
}
void NullInput::TapKey(Key key) {
  PressKey(key);
  ReleaseKey(key);
}

void NullInput::MovePointer(float x, float y) {
  Send(InputEvent::MouseMoveEvent({x, y}));
}
void NullInput::PointerDown(float x, float y, MouseButton button) {
  Send(InputEvent::MouseButtonEvent(button, true, {x, y}));
}
void NullInput::PointerUp(float x, float y, MouseButton button) {
  Send(InputEvent::MouseButtonEvent(button, false, {x, y}));
}
void NullInput::Scroll(float dx, float dy) {
  Send(InputEvent::WheelEvent({dx, dy}));
}

void NullInput::TouchDown(int64_t finger, float x, float y) {
  Send(InputEvent::TouchEvent(T::TouchDown, finger, {x, y}));
}
void NullInput::TouchMove(int64_t finger, float x, float y) {
  Send(InputEvent::TouchEvent(T::TouchMove, finger, {x, y}));
}
void NullInput::TouchUp(int64_t finger, float x, float y) {
  Send(InputEvent::TouchEvent(T::TouchUp, finger, {x, y}));
}
// The caller gives no position, so the finger's last settled one is looked up in `touches()`;
// moves still waiting in the queue are not counted. A finger that is not listed is sent with a
// default Vec2.
void NullInput::TouchCancel(int64_t finger) {
  InputSystem* s = InputSystem::Current();
  Vec2 at;
  if (s)
    for (const Touch& t : s->touches())
      if (t.fingerId == finger) at = t.position;
  Send(InputEvent::TouchEvent(T::TouchCancel, finger, at));
}

// Ids count up from 1 and are not reused after a disconnect, so they never meet the -1 that
// InputSystem takes as "no particular pad". An id is used up and returned even when Send drops the
// event.
int NullInput::ConnectGamepad() {
  static int nextId = 1;
  const int id = nextId++;
  Send(InputEvent::GamepadEvent(T::GamepadAdded, id));
  return id;
}
void NullInput::DisconnectGamepad(int pad) {
  Send(InputEvent::GamepadEvent(T::GamepadRemoved, pad));
}
void NullInput::PressGamepadButton(int pad, GamepadButton button) {
  Send(InputEvent::GamepadButtonEvent(pad, button, true));
}
void NullInput::ReleaseGamepadButton(int pad, GamepadButton button) {
  Send(InputEvent::GamepadButtonEvent(pad, button, false));
}
void NullInput::SetGamepadAxis(int pad, GamepadAxis axis, float value) {
  Send(InputEvent::GamepadAxisEvent(pad, axis, value));
}

void NullInput::LoseFocus() {
  InputEvent e;
  e.type = T::ReleaseAll;
  Send(e);
}

}  // namespace engine
