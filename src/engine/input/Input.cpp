/*
 * Answers input queries by forwarding them to the InputSystem that system() returns. That pointer
 * may be null, and a query then gives a neutral result: false, zero, or a default-constructed
 * value. Some queries combine several keys and gamepad buttons into one action, and those that
 * take a plain int check its range before using it.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <set>
#include <string>

namespace engine {

namespace {

// Left is only a placeholder when valid is false, so callers must test valid before they trust the
// result.
MouseButton ToMouseButton(int button, bool& valid) {
  valid = button >= 0 && button < static_cast<int>(MouseButton::COUNT);
  return valid ? static_cast<MouseButton>(button) : MouseButton::Left;
}

void WarnUnknownAxisOnce(std::string_view name) {
  // Remembers reported names for the life of the process, so a query made each frame logs only
  // once. std::less<> lets contains compare the string_view without building a string.
  static std::set<std::string, std::less<>> reported;
  if (reported.contains(name)) return;
  reported.emplace(name);
  Log::Warning("Input axis \"{}\" is not defined; it reads 0", name);
}

}  // namespace

bool Input::GetKey(Key key) {
  const InputSystem* s = system();
  return s && s->GetKey(key);
}
bool Input::GetKeyDown(Key key) {
  const InputSystem* s = system();
  return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
  const InputSystem* s = system();
  return s && s->GetKeyUp(key);
}
bool Input::anyKeyDown() {
  const InputSystem* s = system();
  return s && s->anyKeyDown();
}

bool Input::backKeyDown() {
  const InputSystem* s = system();
  // Once the press has been marked as used this answers false, so one press does not trigger two
  // handlers.
  return s && !s->backKeyUsed() &&
         (s->GetKeyDown(Key::Escape) || s->GetKeyDown(Key::AndroidBack) ||
          s->GetGamepadButtonDown(GamepadButton::B) ||
          s->GetGamepadButtonDown(GamepadButton::Start));
}

bool Input::UseBackKey() {
  // Read before the mark is set, because backKeyDown also checks that mark. The mark is set even
  // when no back key is down.
  const bool down = backKeyDown();
  if (InputSystem* s = system()) s->UseBackKey();
  return down;
}

bool Input::submitDown() {
  const InputSystem* s = system();
  return s && (s->GetKeyDown(Key::Return) || s->GetKeyDown(Key::KeypadEnter) ||
               s->GetKeyDown(Key::Select) || s->GetGamepadButtonDown(GamepadButton::A));
}

float Input::GetAxis(std::string_view axisName) {
  const InputSystem* s = system();
  // Names are compared exactly, including case. They are checked before the null test matters, so
  // an unknown name is reported even without a system.
  if (axisName == "Vertical") return s ? s->VerticalAxis() : 0.0f;
  if (axisName == "Horizontal") return s ? s->HorizontalAxis() : 0.0f;
  WarnUnknownAxisOnce(axisName);
  return 0;
}

bool Input::GetMouseButton(int button) {
  bool valid = false;
  const MouseButton b = ToMouseButton(button, valid);
  const InputSystem* s = system();
  // valid comes first, so an out-of-range number such as -1 gives false and never queries Left.
  return valid && s && s->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int button) {
  bool valid = false;
  const MouseButton b = ToMouseButton(button, valid);
  const InputSystem* s = system();
  return valid && s && s->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int button) {
  bool valid = false;
  const MouseButton b = ToMouseButton(button, valid);
  const InputSystem* s = system();
  return valid && s && s->GetMouseButtonUp(b);
}
Vec2 Input::mousePosition() {
  const InputSystem* s = system();
  return s ? s->mousePosition() : Vec2{};
}
Vec2 Input::mouseScrollDelta() {
  const InputSystem* s = system();
  return s ? s->mouseScrollDelta() : Vec2{};
}
bool Input::mousePresent() {
  const InputSystem* s = system();
  return s && s->mousePresent();
}

int Input::touchCount() {
  const InputSystem* s = system();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
  const InputSystem* s = system();
  // A negative or too large index gives a default Touch, so a caller may ask without checking
  // touchCount first.
  if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<size_t>(index)];
}

int Input::gamepadCount() {
  const InputSystem* s = system();
  return s ? s->gamepadCount() : 0;
}
bool Input::GetGamepadButton(GamepadButton button) {
  const InputSystem* s = system();
  return s && s->GetGamepadButton(button);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
  const InputSystem* s = system();
  return s && s->GetGamepadButtonDown(button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
  const InputSystem* s = system();
  return s && s->GetGamepadButtonUp(button);
}
float Input::GetGamepadAxis(GamepadAxis axis) {
  const InputSystem* s = system();
  return s ? s->GetGamepadAxis(axis) : 0.0f;
}

}  // namespace engine
