#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"

#include <memory>

namespace Velmo {

/// The frame around a volume slider, with a selected look.
class VolFrame : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> SelectedSprite;
  std::shared_ptr<engine::Sprite> DeselectedSprite;
  engine::Ref<engine::Image> VolFrameImage;

  void FrameSelected() {
    if (engine::Image* image = VolFrameImage.get()) image->SetSprite(SelectedSprite);
  }
  void FrameDeselected() {
    if (engine::Image* image = VolFrameImage.get()) image->SetSprite(DeselectedSprite);
  }
};

}  // namespace Velmo
