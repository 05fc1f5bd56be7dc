#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Velmo {

class GalleryShelf;
class GameDollsManager;
class PopupGalleryDoll;

/// The gallery screen's shelves, refreshed from the collection whenever the
/// screen opens.
class GalleryShelfsManager : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::GameDollsManager> GameDollsManager;
  std::vector<engine::Ref<GalleryShelf>> GalleryShelves;
  engine::Ref<::Velmo::PopupGalleryDoll> PopupGalleryDoll;

  void UpdateShelvesStatus();
  ::Velmo::GameDollsManager* GetGameDollsManager() const;

 protected:
  void Start() override { UpdateShelvesStatus(); }
  void OnEnable() override { UpdateShelvesStatus(); }
};

}  // namespace Velmo
