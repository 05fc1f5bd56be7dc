/*
 * Registers the renderer's settings with the shared Settings store, each under its key with a help
 * text and a default written as a string, numbers included.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Settings.h"

namespace engine::render {

void RenderSettings::Define() {
  auto& s = Settings::Get();
  s.Define(DRIVER, "", "SDL render driver: software, opengles2, opengl; empty for the default");
  s.Define(TEXTURE_BUDGET_MIB, "0",
           "texture memory kept at most, in MiB; 0 grows with the screen (96 at 2340x1080, at "
           "most 160)");
  s.Define(MAX_TEXTURE_SIZE, "0",
           "largest texture side in pixels; 0 for the renderer's own limit (never above it)");
}

}  // namespace engine::render
