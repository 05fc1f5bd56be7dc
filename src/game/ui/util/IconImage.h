#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Enum.h"

namespace engine {
class Image;
}

namespace Velmo {

class ImageResizer;

/// An image showing one of the game's icons at a size multiple of its art.
class IconImage : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> Icon;
  engine::Ref<ImageResizer> Resizer;

  /// The icon's sprite from the static data, resized by the resizer's
  /// multiplier.
  void SetIcon(Enum::Icon icon);
  /// The same after making `resize` the resizer's multiplier.
  void SetIcon(Enum::Icon icon, float resize);
};

}  // namespace Velmo
