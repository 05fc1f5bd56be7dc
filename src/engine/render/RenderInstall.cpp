/*
 * Chooses and installs the render system, and forwards screenshot requests to the one currently
 * installed.
 */
#include "engine/render/RenderInstall.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullInstall.h"
#include "engine/render/sdl/SdlInstall.h"

namespace engine::render {

RenderSystem& Install(Engine& engine, const RenderOptions& options) {
  // An installed system wins whatever `options` asks for, so a later call cannot switch backends.
  if (auto* existing = engine.GetSystem<RenderSystem>()) return *existing;
  if (options.backend == Backend::Null)
    return InstallNullRenderer(engine, options.width, options.height);
  if (RenderSystem* sdl = InstallSdlRenderer(engine, options.window)) return *sdl;
  Log::Warning("Falling back to the headless renderer");
  // The fallback uses the design size, not `options.width` and `options.height`, which apply only
  // when the null backend is requested.
  return InstallNullRenderer(engine, Screen::DESIGN_WIDTH, Screen::DESIGN_HEIGHT);
}

bool SaveScreenshot(const std::string& path) {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) {
    Log::Error("Cannot write screenshot '{}': no renderer is installed", path);
    return false;
  }
  return rs->SaveScreenshot(path);
}

}  // namespace engine::render
