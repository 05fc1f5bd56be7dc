#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

/// The SDL half of `Install`: puts SDL's devices behind `input`, or logs why
/// it cannot (no SDL platform) and leaves the null backend. (No SDL type in
/// here, so the module's root can call it.)
void InstallSdlInput(Engine& engine, InputSystem& input);

}  // namespace engine::input
