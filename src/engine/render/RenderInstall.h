#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/WindowOptions.h"

#include <string>

namespace engine {
class RenderSystem;
class NullRenderer;
}  // namespace engine

namespace engine::render {

/// Installs the headless platform (a `width` by `height` screen) and the
/// null renderer, which keeps each frame's draw list for inspection. Call
/// before any other system is added.
NullRenderer& InstallNull(Engine& engine, int width = 1920, int height = 1080);

/// Opens the SDL window and GPU renderer and installs the SDL platform and
/// render system. When the window cannot be opened, logs why and falls
/// back to the headless platform and null renderer; returns false then.
/// Call before any other system is added.
bool InstallSdl(Engine& engine, const WindowOptions& options);

/// Renders the current frame through the installed backend and writes it as
/// a PNG. False (logged) without an SDL renderer or when the file cannot be
/// written.
bool SaveScreenshot(const std::string& path);

}  // namespace engine::render
