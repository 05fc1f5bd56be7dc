/*
 * Receives SDL events through a handler registered with the platform, converts their coordinates,
 * ids and ranges to the engine's, and queues the result on the input system. HandleEvent is the
 * single entry point and sends keys and pad plugging on to helpers. The map of open controllers is
 * keyed by SDL instance id, the same id that queued pad events carry. Construction acquires the
 * handler and the controller subsystem, and Close gives both back.
 */
#include "engine/input/sdl/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/sdl/SdlInstall.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>

namespace engine {

namespace {

using T = InputEvent::Type;

// SDL's stick range is -32768..32767 with y growing downwards.
float StickValue(Sint16 raw, bool invert) {
  // The negative side has one more step than the positive: -32768 / 32767 is slightly below -1 and
  // is clamped to -1. Triggers pass through here too; SDL reports them as 0..32767, which gives
  // 0..1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return invert ? -v : v;
}

// Returns false for extra buttons (side buttons, for example) and then leaves `out` unwritten, so
// callers must check the result before reading it.
bool ToMouseButton(Uint8 sdlButton, MouseButton& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      out = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      out = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

// Fingers report 0..1 of the window with y down.
Vec2 FingerToScreen(float x, float y) {
  // On a 1920x1080 screen a finger at (0.25, 0.25) becomes (480, 810): a quarter from the top is
  // three quarters up from the bottom.
  return {x * static_cast<float>(Screen::width()),
          (1.0f - y) * static_cast<float>(Screen::height())};
}

}  // namespace

SdlInput::SdlInput(SdlPlatform& platform, InputSystem& input)
    : _platform(&platform), _input(input) {
  // A mouse is a mouse here; the game reads touches from fingers only.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure here costs only the gamepads; keyboard, mouse and touch still work. `_controllers`
  // records the success so that Close quits the subsystem only if this object started it.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    _controllers = true;
    SDL_GameControllerEventState(SDL_ENABLE);
  } else {
    Log::Warning("Gamepads are unavailable: {}", SDL_GetError());
  }
  // The handler captures `this`, so it must be removed before the object goes away; Close does
  // that with the id kept here.
  _handlerId = platform.AddEventHandler([this](const SDL_Event& e) { HandleEvent(e); });
}

SdlInput::~SdlInput() {
  Close();
}

void SdlInput::Shutdown() {
  Close();
}

// Runs from Shutdown and again from the destructor, so each step resets what it released and a
// second call does nothing. Controllers are closed before their subsystem quits, since the
// pointers are of no use afterwards. No GamepadRemoved events are queued for them.
void SdlInput::Close() {
  if (_platform && _handlerId) _platform->RemoveEventHandler(_handlerId);
  _platform = nullptr;
  _handlerId = 0;
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
  _pads.clear();
  if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _controllers = false;
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& e) {
  // Auto-repeat sends further key-downs while a key is held; only the first may count as a press.
  if (e.repeat) return;
  // SDL scancodes follow the same USB HID numbering as Key (A is 4 in both), so a range check and
  // a cast are enough. 0 is the unknown key, and ids from `Key::COUNT` up have no slot in the
  // input system.
  const int code = static_cast<int>(e.keysym.scancode);
  if (code <= 0 || code >= static_cast<int>(Key::COUNT)) return;
  // Alt+Enter belongs to the platform (fullscreen); it must not also submit.
  const Key key = static_cast<Key>(code);
  // Only the press is dropped. A release always goes through, so Enter pressed first and let go
  // while Alt is down does not stay held.
  if (e.type == SDL_KEYDOWN && (e.keysym.mod & KMOD_ALT) != 0 &&
      (key == Key::Return || key == Key::KeypadEnter))
    return;
  _input.Queue(InputEvent::KeyEvent(key, e.type == SDL_KEYDOWN));
}

void SdlInput::OpenPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning("Cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  // The device index only serves to open the pad and can shift as devices come and go. The
  // instance id stays with this connection and is what later button, axis and removal events name.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (_pads.contains(id)) {
    SDL_GameControllerClose(pad);  // SDL reference-counts opens; keep one
    return;
  }
  _pads[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info("Gamepad connected: {}", name ? name : "unnamed");
  _input.Queue(InputEvent::GamepadEvent(T::GamepadAdded, static_cast<int>(id)));
}

// An id that is not in the map is ignored, so a pad that could not be opened, and was never
// announced as added, is not announced as removed either.
void SdlInput::ClosePad(SDL_JoystickID id) {
  auto it = _pads.find(id);
  if (it == _pads.end()) return;
  SDL_GameControllerClose(it->second);
  _pads.erase(it);
  Log::Info("Gamepad disconnected");
  _input.Queue(InputEvent::GamepadEvent(T::GamepadRemoved, static_cast<int>(id)));
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      return;
    case SDL_MOUSEMOTION:
      // InputSystem derives its own left button from touches, so SDL's touch-made mouse events
      // would count a finger twice. `_platform` is null once Close has run, and without it the
      // position cannot be converted.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !_platform) return;
      _input.Queue(InputEvent::MouseMoveEvent(_platform->WindowToScreenPoint(
          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton b;
      // ToMouseButton comes last in the condition, so `b` is always set by the time execution
      // passes this check.
      if (e.button.which == SDL_TOUCH_MOUSEID || !_platform || !ToMouseButton(e.button.button, b))
        return;
      _input.Queue(InputEvent::MouseButtonEvent(
          b, e.type == SDL_MOUSEBUTTONDOWN,
          _platform->WindowToScreenPoint(
              {static_cast<float>(e.button.x), static_cast<float>(e.button.y)})));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With "natural" scrolling SDL reports the values negated and marks them flipped;
      // multiplying by -1 undoes it, so a flipped -1 reads as 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      _input.Queue(InputEvent::WheelEvent({e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The hint set in the constructor asks SDL not to make these; the check also covers events
      // passed directly to HandleEvent.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const T type = e.type == SDL_FINGERDOWN ? T::TouchDown
                     : e.type == SDL_FINGERUP ? T::TouchUp
                                              : T::TouchMove;
      _input.Queue(InputEvent::TouchEvent(type, static_cast<int64_t>(e.tfinger.fingerId),
                                          FingerToScreen(e.tfinger.x, e.tfinger.y)));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in this event but an instance id in the removal event below, so
      // the two helpers take different kinds of number.
      OpenPad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // SDL numbers A..DPadRight in the same order as GamepadButton.
      if (e.cbutton.button >= static_cast<Uint8>(GamepadButton::COUNT)) return;
      _input.Queue(InputEvent::GamepadButtonEvent(static_cast<int>(e.cbutton.which),
                                                  static_cast<GamepadButton>(e.cbutton.button),
                                                  e.type == SDL_CONTROLLERBUTTONDOWN));
      return;
    case SDL_CONTROLLERAXISMOTION: {
      // Likewise LeftX..RightTrigger.
      if (e.caxis.axis >= static_cast<Uint8>(GamepadAxis::COUNT)) return;
      const auto axis = static_cast<GamepadAxis>(e.caxis.axis);
      // Only the stick Y axes change sign: a stick pushed fully away reports -32768 and is queued
      // as 1. Inverting a trigger would turn its 0..1 into 0..-1.
      const bool invert = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
      _input.Queue(InputEvent::GamepadAxisEvent(static_cast<int>(e.caxis.which), axis,
                                                StickValue(e.caxis.value, invert)));
      return;
    }
    case SDL_WINDOWEVENT:
      // A button let go while another window has the focus may never be reported here, so
      // everything held is released now instead of staying down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        InputEvent release;
        release.type = T::ReleaseAll;
        _input.Queue(release);
      }
      return;
    default:
      return;
  }
}

namespace input {

// The platform must already be in the engine when this runs. The new backend is fully built, with
// its handler registered, before SetBackend shuts the old one down. It keeps a reference to
// `input`, which also owns it.
void InstallSdlInput(Engine& engine, InputSystem& input) {
  SdlPlatform* platform = engine.GetSystem<SdlPlatform>();
  if (!platform) {
    Log::Warning("No SDL platform is installed; input falls back to the null backend");
    return;
  }
  input.SetBackend(std::make_unique<SdlInput>(*platform, input));
}

}  // namespace input

}  // namespace engine
