/*
 * Sets an engine up to run without a display, and passes screenshot requests to the current render
 * system, failing with a logged error when there is none.
 */
#include "engine/core/Log.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderer.h"

namespace engine::render {

NullRenderer& InstallNull(Engine& engine, int width, int height) {
  // An installed platform is kept, and the given size is then ignored.
  if (!engine.GetSystem<Platform>()) engine.AddSystem<NullPlatform>(width, height);
  auto backend = std::make_unique<NullRenderer>();
  // Taken before ownership moves to the render system; the returned reference lives only as long
  // as that system keeps the backend.
  NullRenderer& ref = *backend;
  engine.AddSystem<RenderSystem>(std::move(backend));
  return ref;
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
