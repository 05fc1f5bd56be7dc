#pragma once

#include "engine/input/InputBackend.h"

#include <SDL.h>

#include <map>

namespace engine {

class InputSystem;
class SdlPlatform;

/// Translates SDL's events into the input system's queue: keys by scancode,
/// the mouse and the fingers in screen pixels, and game controllers opened
/// as they are plugged in and closed as they go. Mouse events that SDL
/// makes up from touches (and touches made up from the mouse) are dropped,
/// so each finger and the mouse count once. Owned by the input system; it
/// lets go of the platform and the controllers at shutdown.
class SdlInput final : public InputBackend {
 public:
  SdlInput(SdlPlatform& platform, InputSystem& input);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  const char* name() const override { return "sdl"; }
  bool hasDevice() const override { return true; }
  void Shutdown() override;

  /// Translates one SDL event (also used by tests with synthetic events).
  void HandleEvent(const SDL_Event& event);

 private:
  void Close();
  void HandleKey(const SDL_KeyboardEvent& key);
  /// `deviceIndex` as SDL numbers a newly added controller.
  void OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID id);

  SdlPlatform* _platform;
  InputSystem& _input;
  int _handlerId = 0;
  bool _controllers = false;
  std::map<SDL_JoystickID, SDL_GameController*> _pads;
};

}  // namespace engine
