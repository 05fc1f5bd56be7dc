#pragma once

namespace engine::render {

/// The renderer's settings (see Settings for where values come from).
struct RenderSettings {
  /// SDL's render driver by name ("software", "opengles2", "opengl"); empty
  /// for the platform's own choice (SDL's software renderer on the
  /// offscreen video driver).
  static constexpr const char* DRIVER = "render.driver";
  /// Texture memory kept at most, in MiB; 0 for one that grows with the
  /// screen (96 MiB at 2340x1080, never past 160 MiB).
  static constexpr const char* TEXTURE_BUDGET_MIB = "render.texture_budget_mib";
  /// The largest texture side made, in pixels; 0 for the renderer's own
  /// limit, and never above it.
  static constexpr const char* MAX_TEXTURE_SIZE = "render.max_texture_size";

  /// Declares them with their defaults (idempotent).
  static void Define();
};

}  // namespace engine::render
