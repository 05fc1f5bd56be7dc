/*
 * Polls two graphics each frame and retargets the button only on a change, which `_isActive`
 * remembers. Since it starts true, the first assignment can only be to the disabled graphic.
 */
#include "game/ui/navigation/AutoTargetGraphic.h"

namespace Velmo {

void AutoTargetGraphic::Update() {
  engine::Selectable* button = Button.get();
  if (!button) return;
  engine::Graphic* active = ActiveGraphic.get();
  engine::Graphic* disabled = DisableGraphic.get();
  if (active && active->gameObject()->activeInHierarchy() && !_isActive) {
    button->SetTargetGraphic(active);
    _isActive = true;
  } else if (disabled && disabled->gameObject()->activeInHierarchy() && _isActive) {
    button->SetTargetGraphic(disabled);
    _isActive = false;
  }
}

}  // namespace Velmo
