/*
 * Turns presses, drags and direction keys into a 0 to 1 value and shows that value by moving the
 * handle's anchors. Changes of value meet in `Set`, which snaps, redraws and then notifies.
 * Pointer positions reach it through `TrackPoint` as fractions of the track, and a press records
 * `_grab` and `_dragging` for the drag callbacks that follow it.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RectTransformUtility.h"

#include <cmath>

namespace engine {

void Scrollbar::SetHandleRect(RectTransform* rect) {
  _handleRect = rect;
  UpdateVisuals();
}
void Scrollbar::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}

void Scrollbar::SetSize(float v) {
  if (!std::isfinite(v)) return;
  _size = math::Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  _steps = steps < 0 ? 0 : steps;
  Set(_value, true);
  UpdateVisuals();
}

// Non-finite input counts as 0. With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
float Scrollbar::Snap(float v) const {
  if (!std::isfinite(v)) v = 0;
  v = math::Clamp01(v);
  if (_steps > 1)
    v = std::round(v * static_cast<float>(_steps - 1)) / static_cast<float>(_steps - 1);
  return v;
}

float Scrollbar::StepSize() const {
  return _steps > 1 ? 1.0f / static_cast<float>(_steps - 1) : 0.1f;
}

// The comparison comes after snapping, so a drag that stays within one step raises no event. The
// handle is placed before the callback, so listeners find it already at the new value.
void Scrollbar::Set(float v, bool sendCallback) {
  const float snapped = Snap(v);
  if (snapped == _value) return;
  _value = snapped;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(_value);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  Set(_value, false);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = _handleRect.get();
  if (!handle) return;
  // The start travels only over the part the handle leaves free: value 0.25 with size 0.2 gives
  // 0.2, or 0.6 when reversed.
  float start = _value * (1 - _size);
  if (reversed()) start = 1 - _size - start;
  Vec2 lo{0, 0}, hi{1, 1};
  (horizontal() ? lo.x : lo.y) = start;
  (horizontal() ? hi.x : hi.y) = start + _size;
  handle->SetAnchors(lo, hi);
}

RectTransform* Scrollbar::TrackRect() const {
  if (RectTransform* handle = _handleRect.get())
    if (Transform* p = handle->parent()) return dynamic_cast<RectTransform*>(p);
  return nullptr;
}

// Fails without a track, with a track of no length, or when the point cannot be converted. `along`
// is not clamped, so a pointer beyond the ends gives values outside 0..1.
bool Scrollbar::TrackPoint(Vec2 screenPoint, float& along) const {
  RectTransform* track = TrackRect();
  if (!track) return false;
  const Rect r = track->rect();
  const float length = horizontal() ? r.width : r.height;
  Vec2 local;
  if (length <= 0 ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screenPoint, local))
    return false;
  along = horizontal() ? (local.x - r.x) / length : (local.y - r.y) / length;
  if (reversed()) along = 1 - along;
  return true;
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  float along = 0;
  const float remaining = 1 - _size;
  if (remaining <= 0 || !TrackPoint(eventData.position, along)) return;
  // Subtracting the grab offset keeps the handle under the pointer: size 0.2, `_grab` 0.1 and a
  // pointer at 0.5 give 0.4 / 0.8 = 0.5.
  SetValue((along - _grab) / remaining);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
    return;
  float along = 0;
  if (!TrackPoint(eventData.position, along)) return;
  const float start = _value * (1 - _size);
  if (along >= start && along <= start + _size) {
    _grab = along - start;
    _dragging = true;
    return;
  }
  // Paging: the press beside the handle moves it one visible page that way.
  _dragging = false;
  SetValue(_value + (along < start ? -_size : _size));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
    return;
  if (!_dragging) {
    // A drag that began on the track grabs the handle by its middle.
    _grab = _size * 0.5f;
    _dragging = true;
  }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
    return;
  UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void Scrollbar::OnMove(AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  // Negating the step on a reversed bar makes the handle still move the way the key points.
  const float step = reversed() ? -StepSize() : StepSize();
  MoveValueOrNavigate(eventData, horizontal(), step,
                      [this](float delta) { Set(_value + delta, true); });
}

}  // namespace engine
