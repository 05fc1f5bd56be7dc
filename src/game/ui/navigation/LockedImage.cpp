/*
 * Shows one of two objects by lock state, skipping whichever is unset. A sprite set while locked
 * goes to the hidden image and appears on unlocking.
 */
#include "game/ui/navigation/LockedImage.h"

#include <utility>

namespace Velmo {

void LockedImage::SetLocked(bool isLocked) {
  if (engine::Image* normal = Image.get()) normal->gameObject()->SetActive(!isLocked);
  if (engine::GameObject* locked = Locked.get()) locked->SetActive(isLocked);
}

void LockedImage::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* normal = Image.get()) normal->SetSprite(std::move(sprite));
}

}  // namespace Velmo
