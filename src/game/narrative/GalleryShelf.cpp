/*
 * Shows either the collected doll or the locked place on one shelf, by asking the dolls manager
 * whether the doll with the shelf's id has been obtained.
 */
#include "game/narrative/GalleryShelf.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/narrative/GalleryDoll.h"
#include "game/narrative/GalleryShelfsManager.h"
#include "game/narrative/PopupGalleryDoll.h"

namespace Velmo {

void GalleryShelf::CheckShelfStatus() {
  // Looked up once and then kept; without a dolls manager the shelf counts as empty.
  if (!_gameDollsManager && GalleryShelfsManager)
    _gameDollsManager = GalleryShelfsManager->GetGameDollsManager();
  ShelfIsNotEmpty = _gameDollsManager && _gameDollsManager->CheckObtainedDolls(ShelfId);
  UpdateShelf();
}

void GalleryShelf::UpdateShelf() {
  if (GalleryDoll) GalleryDoll->gameObject()->SetActive(ShelfIsNotEmpty);
  if (LockedPlace) LockedPlace->SetActive(!ShelfIsNotEmpty);
}

void GalleryShelf::SetPopupGalleryDoll(::Velmo::PopupGalleryDoll* popupGalleryDoll) {
  // A popup already set on the doll is kept.
  if (GalleryDoll && !GalleryDoll->PopupGalleryDoll)
    GalleryDoll->PopupGalleryDoll = popupGalleryDoll;
}

}  // namespace Velmo
