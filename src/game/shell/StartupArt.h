#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string_view>

namespace Velmo {

/// The art of the splash and loading screens. Each picture has its own
/// place ("Sprite/<folder>/<name>", the loading screen's also under
/// "Sprite/splash"); until it is drawn there, the plain stand-in
/// "Sprite/startup/<name>" is used, without a warning, so the screens are
/// complete either way. Art is laid out at its own design size, so either
/// set fits.
struct StartupArt {
  static std::shared_ptr<engine::Sprite> Load(std::string_view folder, std::string_view name);
  /// Whether the picture has been drawn in its own place.
  static bool HasOwn(std::string_view folder, std::string_view name);
  /// The art's design size scaled down (never up) to fit `box`, keeping its shape.
  static engine::Vec2 FitIn(const engine::Sprite* sprite, engine::Vec2 box);
};

}  // namespace Velmo
