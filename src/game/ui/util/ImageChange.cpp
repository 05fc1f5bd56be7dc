/*
 * Swaps one image between two sprites on request; with no image set, nothing happens.
 */
#include "game/ui/util/ImageChange.h"

#include "engine/render/Image.h"

namespace Velmo {

void ImageChange::ImageSelected() {
  if (MyImage) MyImage->SetSprite(SelectedSprite);
}

void ImageChange::ImageDeselected() {
  if (MyImage) MyImage->SetSprite(DeselectedSprite);
}

}  // namespace Velmo
