/*
 * Opens a window and an SDL renderer for it and adds both to the engine as systems; if either
 * cannot be made, it installs the headless renderer instead and returns false.
 */
#include "engine/core/Log.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine::render {

bool InstallSdl(Engine& engine, const WindowOptions& options) {
  auto window = SdlWindow::Open(options);
  std::unique_ptr<SdlRenderer> renderer =
      window ? SdlRenderer::Create(*window, options.vsync) : nullptr;
  if (!renderer) {
    Log::Warning("Falling back to the headless renderer");
    InstallNull(engine, Screen::DESIGN_WIDTH, Screen::DESIGN_HEIGHT);
    return false;
  }
  Log::Info("Rendering through SDL");
  // The window is moved only now because creating the renderer needed it.
  engine.AddSystem<SdlPlatform>(std::move(window));
  engine.AddSystem<RenderSystem>(std::move(renderer));
  return true;
}

}  // namespace engine::render
