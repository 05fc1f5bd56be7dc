/*
 * Adds the input system to an engine once, then has SDL feed it when the options choose that
 * backend.
 */
#include "engine/input/InputInstall.h"

#include "engine/input/sdl/SdlInstall.h"

namespace engine::input {

InputSystem& Install(Engine& engine, const InputOptions& options) {
  if (auto* existing = engine.GetSystem<InputSystem>()) return *existing;
  InputSystem& input = engine.AddSystem<InputSystem>();
  if (options.backend == Backend::Sdl) InstallSdlInput(engine, input);
  return input;
}

}  // namespace engine::input
