#pragma once

#include "engine/core/Engine.h"

namespace engine {
class RenderSystem;
}  // namespace engine

namespace engine::render {

/// The null half of `Install`: a `width` by `height` headless platform
/// (unless a platform is there already) and the null renderer.
RenderSystem& InstallNullRenderer(Engine& engine, int width, int height);

}  // namespace engine::render
