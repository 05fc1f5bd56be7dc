/*
 * Activates the target at the stored index and deactivates the others; unset targets are passed
 * over.
 */
#include "game/ui/widgets/Carousel.h"

namespace Velmo {

void Carousel::SetCarousel(int index) {
  _index = index;
  for (size_t i = 0; i < Targets.size(); ++i)
    if (engine::GameObject* target = Targets[i].get())
      target->SetActive(static_cast<long>(i) == index);
}

}  // namespace Velmo
