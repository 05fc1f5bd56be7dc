/*
 * Lights one dot and dulls the rest; an index outside the row dulls them all.
 */
#include "game/tutorial/TutorialDotManager.h"

namespace Velmo {

void TutorialDotManager::ActivateDotWithIndex(int dotIndex) {
  for (size_t i = 0; i < TutorialDots.size(); ++i)
    if (TutorialDot* dot = TutorialDots[i].get())
      dot->SetActiveStatus(static_cast<int>(i) == dotIndex);
}

}  // namespace Velmo
