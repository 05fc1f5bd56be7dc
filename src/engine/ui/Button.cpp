#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!_clicksOnPress || eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (_clicksOnPress || eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  // Flash the pressed look first: a click handler may hide the button.
  HoldPressed(colors().fadeDuration);
  Press();
}

}  // namespace engine
