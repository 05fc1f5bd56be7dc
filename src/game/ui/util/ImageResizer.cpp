/*
 * Sizes an image to a multiple of its sprite's native size.
 */
#include "game/ui/util/ImageResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"

namespace Velmo {

void ImageResizer::Resize() {
  Resize(Multiplier);
}

void ImageResizer::Resize(float multiplier) {
  if (!_image) _image = GetComponent<engine::Image>();
  engine::RectTransform* rect = gameObject()->rectTransform();
  if (!_image || !rect) {
    engine::Log::Warning("ImageResizer on {} has no image to resize", gameObject()->name());
    return;
  }
  // Going back to the native size first keeps repeated calls from compounding: a 100 by 50 sprite
  // at 1.5 becomes 150 by 75 each time.
  _image->SetNativeSize();
  const engine::Vec2 size = rect->size();
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x * multiplier);
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * multiplier);
}

}  // namespace Velmo
