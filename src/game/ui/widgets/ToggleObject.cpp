/*
 * Shows a two-state switch as one of two objects. SetActive stores the flag and flips both objects
 * together, while selection events only change the look and leave the state alone.
 */
#include "game/ui/widgets/ToggleObject.h"

#include "game/ui/util/ImageSwitchObject.h"

namespace Velmo {

void ToggleObject::SetActive(bool isActive) {
  IsActiveStatus = isActive;
  if (engine::GameObject* active = ActiveObject.get()) active->SetActive(isActive);
  if (engine::GameObject* disabled = DisabledObject.get()) disabled->SetActive(!isActive);
}

// Reads the hierarchy, not IsActiveStatus, so a switch set active under a hidden parent reports
// false.
bool ToggleObject::IsActive() const {
  const engine::GameObject* active = ActiveObject.get();
  return active && active->activeInHierarchy();
}

void ToggleObject::OnSelect(engine::BaseEventData&) {
  ShowSelected(true);
}

void ToggleObject::OnDeselect(engine::BaseEventData&) {
  ShowSelected(false);
}

void ToggleObject::ShowSelected(bool isSelected) {
  for (const auto& object : {ActiveObject, DisabledObject}) {
    if (!object) continue;
    if (auto* look = object->GetComponent<ImageSwitchObject>()) look->UpdateSprite(isSelected);
  }
}

}  // namespace Velmo
