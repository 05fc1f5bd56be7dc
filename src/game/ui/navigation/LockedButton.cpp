/*
 * Locks the picture through the base, then sets the button's interactability.
 */
#include "game/ui/navigation/LockedButton.h"

namespace Velmo {

void LockedButton::SetLocked(bool isLocked) {
  LockedImage::SetLocked(isLocked);
  if (engine::Button* button = Button.get()) button->SetInteractable(!isLocked);
}

}  // namespace Velmo
