#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/RenderSystem.h"

#include <string>

namespace engine::render {

struct RenderOptions {
  Backend backend = Backend::Null;
  /// The window the SDL backend opens.
  WindowOptions window;
  /// The headless screen of the null backend.
  int width = 1920;
  int height = 1080;
};

/// Installs the platform and the render system: for `Backend::Sdl` the SDL
/// window and GPU renderer; for `Backend::Null`, or when the window cannot be
/// opened (logged, `hasDevice()` false then), the headless platform and the
/// null renderer, which keeps each frame's draw list for inspection. Call
/// before any other system is added; a second call returns the first system.
RenderSystem& Install(Engine& engine, const RenderOptions& options = {});

/// Renders the current frame through the installed backend and writes it as
/// a PNG. False (logged) without an SDL renderer or when the file cannot be
/// written.
bool SaveScreenshot(const std::string& path);

}  // namespace engine::render
