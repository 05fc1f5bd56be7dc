#pragma once

#include "engine/core/Component.h"

namespace Velmo {

class GalleryDoll;
class GalleryShelfsManager;
class GameDollsManager;
class PopupGalleryDoll;

/// One doll's place in the gallery: the doll stands on it once collected;
/// until then the place is sewn shut.
class GalleryShelf : public engine::Behaviour {
 public:
  int ShelfId = 0;
  bool ShelfIsNotEmpty = false;
  engine::Ref<::Velmo::GalleryShelfsManager> GalleryShelfsManager;
  engine::Ref<::Velmo::GalleryDoll> GalleryDoll;
  /// What shows while the doll is not collected.
  engine::Ref<engine::GameObject> LockedPlace;

  void CheckShelfStatus();
  void UpdateShelf();
  void SetPopupGalleryDoll(::Velmo::PopupGalleryDoll* popupGalleryDoll);

 private:
  engine::Ref<GameDollsManager> _gameDollsManager;
};

}  // namespace Velmo
