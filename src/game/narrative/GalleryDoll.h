#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Velmo {

class PopupGalleryDoll;

/// A collected doll standing on its shelf; pressing it opens its popup.
class GalleryDoll : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> DollIconSprite;
  float DollIconSizeMultiplier = 1.0f;
  std::string DollName;
  std::string DollInfo;
  engine::Ref<::Velmo::PopupGalleryDoll> PopupGalleryDoll;

  void GalleryDollClicked();
};

}  // namespace Velmo
