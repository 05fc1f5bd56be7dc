#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string_view>

namespace Velmo {

/// The art of the splash and loading screens. Each picture has its own
/// place ("Sprite/<folder>/<name>"); until it is drawn there, the plain
/// stand-in "Sprite/startup/<name>" is used, without a warning, so the
/// screens are complete either way.
struct StartupArt {
  static std::shared_ptr<engine::Sprite> Load(std::string_view folder, std::string_view name);
  /// Whether the picture has been drawn in its own place.
  static bool HasOwn(std::string_view folder, std::string_view name);
};

}  // namespace Velmo
