/*
 * Turns the flag raised on enable into at most one automatic selection attempt, made in
 * LateUpdate.
 */
#include "game/ui/navigation/EventSystemDefaultSelector.h"

#include "game/core/Helper.h"

namespace Velmo {

engine::Selectable* EventSystemDefaultSelector::control() {
  // A failed lookup is remembered too, so a control added later goes unnoticed.
  if (!_lookedUp) {
    _control = GetComponent<engine::Selectable>();
    _lookedUp = true;
  }
  return _control.get();
}

void EventSystemDefaultSelector::SetSelected() {
  if (!Helper::IsAndroidTv()) return;
  engine::Selectable* target = control();
  if (target && target->gameObject()->activeInHierarchy()) Helper::SetSelectSelectable(target);
}

void EventSystemDefaultSelector::LateUpdate() {
  if (!_isOnEnable) return;
  if (!IsCustom) SetSelected();
  // Cleared under IsCustom too, so unsetting that later selects nothing until the next enable.
  _isOnEnable = false;
}

}  // namespace Velmo
