#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"

#include <memory>

namespace Velmo {

/// Shows a scrollbar's frame and handle lit while it is being scrolled.
class ScrollBarSpriteSwap : public engine::Behaviour {
 public:
  bool ScrollBarStatus = false;
  engine::Ref<engine::Image> ScrollBarFrameImage;
  engine::Ref<engine::Image> ScrollBarHandleImage;
  std::shared_ptr<engine::Sprite> ActiveScrollBarFrameSprite;
  std::shared_ptr<engine::Sprite> NonactiveScrollBarFrameSprite;
  std::shared_ptr<engine::Sprite> ActiveScrollBarHandleSprite;
  std::shared_ptr<engine::Sprite> NonactiveScrollBarHandleSprite;

  void ChangeSprite(bool newScrollBarStatus);
};

}  // namespace Velmo
