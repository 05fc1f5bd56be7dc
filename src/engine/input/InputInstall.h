#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

/// Installs the input system with no device behind it; tests feed it through
/// `NullInput`. Install after the platform.
InputSystem& InstallNull(Engine& engine);

/// Installs the input system fed by SDL: keyboard, mouse, touch and game
/// controllers (hot-plugged; SDL's controller database, extended by the
/// file named in SDL_GAMECONTROLLERCONFIG_FILE). It needs the SDL platform
/// installed first, whose event pump it listens to; without one it logs a
/// warning and works as the null backend. Install after the platform.
InputSystem& InstallSdl(Engine& engine);

}  // namespace engine::input
