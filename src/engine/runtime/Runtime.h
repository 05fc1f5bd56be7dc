#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/WindowOptions.h"

#include <filesystem>
#include <string>

namespace engine::runtime {

struct RuntimeOptions {
  /// No window, no audio device, no browser: the null backends.
  bool headless = true;
  /// No audio device even with a window (screenshots, tools).
  bool silent = false;
  WindowOptions window;
  /// Where saves and local service data live; empty for the default data
  /// directory.
  std::filesystem::path dataDirectory;
};

/// What was actually installed (fallbacks are logged).
struct RuntimeReport {
  bool window = false;
  bool audioDevice = false;
};

/// The one place that puts the engine together: every system in frame order
/// (platform and rendering, input, event system, physics, asset loading,
/// network polling, platform services, animation, audio) and the loaders of
/// every asset type. Chooses the backends and logs each fallback. Call once,
/// right after the engine is created.
RuntimeReport Install(Engine& engine, const RuntimeOptions& options);

/// Registers the asset loaders of sprites, fonts, audio clips, animation
/// clips and controllers with the resources (idempotent; tests use it alone).
void RegisterAssetLoaders();

}  // namespace engine::runtime
