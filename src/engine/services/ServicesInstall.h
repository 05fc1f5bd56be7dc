#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Engine.h"
#include "engine/services/ServicesSystem.h"

#include <filesystem>
#include <optional>

namespace engine::services {

struct ServicesOptions {
  /// `Null`: the local services with nothing on screen, no screen saver and
  /// no browser. `Sdl`: the local services' on-screen views, SDL's screen
  /// saver and browser.
  Backend backend = Backend::Null;
  /// Where the game services keep achievements and scores; none keeps them
  /// for the run only.
  std::optional<std::filesystem::path> dataDirectory;
};

/// Installs the local (desktop) implementation of every platform service in
/// the hub, replacing what was installed, and adds the system that polls
/// them each frame. A second call returns the first system and changes
/// nothing.
ServicesSystem& Install(Engine& engine, const ServicesOptions& options = {});

}  // namespace engine::services
