/*
 * Enabling raises a flag, and the next `LateUpdate` makes one selection attempt and lowers it.
 */
#include "game/ui/navigation/EventSystemDefaultSelector.h"

#include "game/core/Helper.h"

namespace Velmo {

engine::Button* EventSystemDefaultSelector::button() {
  // The flag, not the reference, records the lookup, so an object without a button is searched
  // only once.
  if (!_lookedUp) {
    _button = GetComponent<engine::Button>();
    _lookedUp = true;
  }
  return _button.get();
}

void EventSystemDefaultSelector::SetSelected() {
  if (!Helper::IsAndroidTv()) return;
  engine::Button* target = button();
  if (target && target->gameObject()->activeInHierarchy()) Helper::SetSelectSelectable(target);
}

void EventSystemDefaultSelector::LateUpdate() {
  if (!_isOnEnable) return;
  if (!IsCustom) SetSelected();
  _isOnEnable = false;
}

}  // namespace Velmo
