/*
 * Recolours a page dot when its status changes; without an image only the status is kept.
 */
#include "game/tutorial/TutorialDot.h"

namespace Velmo {

void TutorialDot::SetActiveStatus(bool newStatus) {
  if (IsActive == newStatus) return;
  IsActive = newStatus;
  if (engine::Image* image = DotImage.get())
    image->SetColor(IsActive ? ActiveColor : DeactiveColor);
}

}  // namespace Velmo
