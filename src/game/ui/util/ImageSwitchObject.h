#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Velmo {

/// Selected and deselected looks of one side of a toggle.
class ImageSwitchObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> Image;
  std::shared_ptr<engine::Sprite> SelectedSprite;
  std::shared_ptr<engine::Sprite> DeselectedSprite;

  void UpdateSprite(bool isSelected);
};

}  // namespace Velmo
