/*
 * Puts one of two sprites on an image, chosen by a flag.
 */
#include "game/ui/util/ImageSwitchObject.h"

#include "engine/render/Image.h"

namespace Velmo {

void ImageSwitchObject::UpdateSprite(bool isSelected) {
  if (Image) Image->SetSprite(isSelected ? SelectedSprite : DeselectedSprite);
}

}  // namespace Velmo
