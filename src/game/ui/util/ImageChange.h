#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Velmo {

/// Selected and deselected looks of a button's image.
class ImageChange : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> SelectedSprite;
  std::shared_ptr<engine::Sprite> DeselectedSprite;
  engine::Ref<engine::Image> MyImage;

  void ImageSelected();
  void ImageDeselected();
};

}  // namespace Velmo
