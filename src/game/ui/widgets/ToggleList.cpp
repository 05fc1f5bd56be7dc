/*
 * Switches on the first `count` toggles and the rest off, so 2 lights positions 0 and 1, and can
 * show or hide all their objects.
 */
#include "game/ui/widgets/ToggleList.h"

#include "game/ui/widgets/ToggleObject.h"

namespace Velmo {

void ToggleList::SetActiveToggle(int count) {
  for (size_t i = 0; i < Toggles.size(); ++i)
    if (ToggleObject* toggle = Toggles[i].get()) toggle->SetActive(static_cast<long>(i) < count);
}

void ToggleList::SetActiveObject(bool isActive) {
  for (const auto& toggle : Toggles)
    if (toggle) toggle->gameObject()->SetActive(isActive);
}

}  // namespace Velmo
