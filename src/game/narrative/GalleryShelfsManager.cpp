/*
 * Refreshes the shelves and passes them the popup. Start and OnEnable both call this, so it must
 * stay harmless to repeat.
 */
#include "game/narrative/GalleryShelfsManager.h"

#include "game/gameplay/roster/GameDollsManager.h"
#include "game/narrative/GalleryShelf.h"
#include "game/narrative/PopupGalleryDoll.h"

namespace Velmo {

::Velmo::GameDollsManager* GalleryShelfsManager::GetGameDollsManager() const {
  return GameDollsManager.get();
}

void GalleryShelfsManager::UpdateShelvesStatus() {
  for (const auto& shelf : GalleryShelves) {
    if (!shelf) continue;
    shelf->CheckShelfStatus();
    shelf->SetPopupGalleryDoll(PopupGalleryDoll.get());
  }
}

}  // namespace Velmo
