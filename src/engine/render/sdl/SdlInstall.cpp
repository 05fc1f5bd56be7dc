/*
 * Reads the render settings, opens a window and a renderer on it, and hands both to the engine as
 * systems. Both stay in local owners until each exists, so a failure destroys what was opened and
 * the engine gains no system.
 */
#include "engine/render/sdl/SdlInstall.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine::render {

RenderSystem* InstallSdlRenderer(Engine& engine, const WindowOptions& options) {
  RenderSettings::Define();
  const Settings& settings = Settings::Get();
  // SDL reads its render driver when the renderer is made; a setting names
  // one the way SDL's own variable does.
  const std::string driver = settings.GetString(RenderSettings::DRIVER);
  if (!driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  SdlRendererOptions rendering;
  const int budgetMiB = settings.GetInt(RenderSettings::TEXTURE_BUDGET_MIB, 0);
  // The cast makes the product size_t: 2048 MiB is 2147483648 bytes, one more than a 32-bit int
  // holds. Zero or less leaves the option's default.
  if (budgetMiB > 0) rendering.textureBudget = static_cast<size_t>(budgetMiB) * 1024 * 1024;
  rendering.maxTextureSize = std::max(0, settings.GetInt(RenderSettings::MAX_TEXTURE_SIZE, 0));

  auto window = SdlWindow::Open(options);
  std::unique_ptr<SdlRenderer> renderer =
      window ? SdlRenderer::Create(*window, options.vsync, rendering) : nullptr;
  if (!renderer) return nullptr;
  Log::Info("Rendering through SDL");
  engine.AddSystem<SdlPlatform>(std::move(window));
  return &engine.AddSystem<RenderSystem>(std::move(renderer));
}

}  // namespace engine::render
