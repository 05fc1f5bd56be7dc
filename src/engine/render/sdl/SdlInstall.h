#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/WindowOptions.h"

namespace engine {
class RenderSystem;
}  // namespace engine

namespace engine::render {

/// The SDL half of `Install`: opens the window and the GPU renderer and adds
/// the SDL platform and the render system. Null, with the reason logged and
/// nothing added, when either cannot be opened. (No SDL type in here, so the
/// module's root can call it.)
RenderSystem* InstallSdlRenderer(Engine& engine, const WindowOptions& options);

}  // namespace engine::render
