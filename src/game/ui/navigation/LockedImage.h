#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"

#include <memory>

namespace Velmo {

/// An image with a locked look: the normal image is hidden and the `Locked`
/// object shown while locked.
class LockedImage : public engine::Behaviour {
 public:
  /// The normal image.
  engine::Ref<engine::Image> Image;
  /// Shown while locked.
  engine::Ref<engine::GameObject> Locked;

  virtual void SetLocked(bool isLocked);
  virtual void SetImage(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace Velmo
