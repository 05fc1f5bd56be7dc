#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

struct InputOptions {
  Backend backend = Backend::Null;
};

/// Installs the input system. `Backend::Null` puts no device behind it;
/// tests feed it through `NullInput`. `Backend::Sdl` feeds it from SDL:
/// keyboard, mouse, touch and game controllers (hot-plugged; SDL's
/// controller database, extended by the file named in
/// SDL_GAMECONTROLLERCONFIG_FILE); it needs the SDL platform installed
/// first, whose event pump it listens to, and without one it logs a warning
/// and works as the null backend. Install after the platform; a second call
/// returns the first system.
InputSystem& Install(Engine& engine, const InputOptions& options = {});

}  // namespace engine::input
