/*
 * Fills the popup with this doll's picture, name and text before showing it, so it opens with the
 * pressed doll's details.
 */
#include "game/narrative/GalleryDoll.h"

#include "engine/core/Log.h"
#include "game/narrative/PopupGalleryDoll.h"

namespace Velmo {

void GalleryDoll::GalleryDollClicked() {
  ::Velmo::PopupGalleryDoll* popup = PopupGalleryDoll.get();
  if (!popup) {
    engine::Log::Warning("Popup gallery doll is null");
    return;
  }
  popup->SetDollIcon(DollIconSprite, DollIconSizeMultiplier);
  popup->SetDollName(DollName);
  popup->SetDollInfo(DollInfo);
  popup->Show();
}

}  // namespace Velmo
