/*
 * Adds a render system backed by NullRenderer, preceded by a NullPlatform if the engine has no
 * platform; otherwise width and height are ignored.
 */
#include "engine/render/null/NullInstall.h"

#include "engine/platform/null/NullPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderer.h"

namespace engine::render {

RenderSystem& InstallNullRenderer(Engine& engine, int width, int height) {
  if (!engine.GetSystem<Platform>()) engine.AddSystem<NullPlatform>(width, height);
  return engine.AddSystem<RenderSystem>(std::make_unique<NullRenderer>());
}

}  // namespace engine::render
