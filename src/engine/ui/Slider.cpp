/*
 * Maps pointer positions and move events to a stored value, then shows it by setting the anchors
 * of two rectangles. Input ends in Set, which clamps, ignores an unchanged value, redraws and only
 * then raises the event. A screen point first passes through TrackPoint, which gives a fraction of
 * the track, and SetNormalizedValue turns that fraction back into the range. The range and
 * direction setters also redraw by themselves, because the picture can change while the value
 * stays put.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetFillRect(RectTransform* rect) {
  _fillRect = rect;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
  _handleRect = rect;
  UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  _min = _wholeNumbers ? std::round(v) : v;
  Set(_value, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  _max = _wholeNumbers ? std::round(v) : v;
  Set(_value, true);
  // Set returns early when the value still fits, yet its fraction has moved: 5 sits at 0.5 of 0 to
  // 10 but at 0.25 of 0 to 20.
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  if (v) {
    _min = std::round(_min);
    _max = std::round(_max);
  }
  Set(_value, true);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // A NaN never equals the stored value, so Set would take it as a change each time. NaN and both
  // infinities become the minimum instead.
  if (!std::isfinite(v)) v = _min;
  // The ends may be given the wrong way round, such as 10 and 0, so they are sorted before
  // clamping.
  const float lo = std::min(_min, _max), hi = std::max(_min, _max);
  v = math::Clamp(v, lo, hi);
  return _wholeNumbers ? std::round(v) : v;
}

float Slider::StepSize() const {
  return _wholeNumbers ? 1.0f : (_max - _min) * 0.1f;
}

void Slider::Set(float v, bool sendCallback) {
  const float clamped = ClampValue(v);
  if (clamped == _value) return;
  _value = clamped;
  // Redrawn before the event, so listeners find the anchors already matching the value.
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
  if (math::Approximately(_min, _max)) return 0;
  return math::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float v) {
  if (!std::isfinite(v)) return;
  SetValue(math::Lerp(_min, _max, math::Clamp01(v)));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(_value, false);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = horizontal() ? 0 : 1;
  const float n = normalizedValue();
  auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = _fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed; the other axis keeps its
    // full 0 to 1.
    if (reversed())
      setAxis(lo, 1 - n);
    else
      setAxis(hi, n);
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = _handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    const float at = reversed() ? 1 - n : n;
    setAxis(lo, at);
    setAxis(hi, at);
    handle->SetAnchors(lo, hi);
  }
}

RectTransform* Slider::TrackRect() const {
  // The track is the handle's (else the fill's) parent rectangle.
  for (const Ref<RectTransform>& r : {_handleRect, _fillRect})
    if (RectTransform* rt = r.get())
      if (Transform* p = rt->parent())
        if (auto* parent = dynamic_cast<RectTransform*>(p)) return parent;
  return nullptr;
}

bool Slider::TrackPoint(Vec2 screenPoint, float& along) const {
  RectTransform* track = TrackRect();
  if (!track) return false;
  const Rect r = track->rect();
  const float length = horizontal() ? r.width : r.height;
  Vec2 local;
  if (length <= 0 ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screenPoint, local))
    return false;
  // On a 200 wide track whose x is -100, a local x of 50 gives 0.75, or 0.25 when reversed. Points
  // beyond the ends fall outside 0 to 1 and are clamped in UpdateDrag.
  along = horizontal() ? (local.x - r.x) / length : (local.y - r.y) / length;
  if (reversed()) along = 1 - along;
  return true;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  float along = 0;
  if (!TrackPoint(eventData.position, along)) return;
  SetNormalizedValue(math::Clamp01(along - _offset));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
    return;
  _offset = 0;
  // Grabbing the handle keeps it under the finger instead of jumping.
  RectTransform* handle = _handleRect.get();
  float along = 0;
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position) &&
      TrackPoint(eventData.position, along)) {
    // Grabbing at 0.55 with the value at 0.5 stores 0.05, so dragging to 0.75 later sets 0.7.
    _offset = along - normalizedValue();
    return;
  }
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
    return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void Slider::OnMove(AxisEventData& eventData) {
  if (!IsActive() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  const float step = reversed() ? -StepSize() : StepSize();
  MoveValueOrNavigate(eventData, horizontal(), step,
                      [this](float delta) { Set(_value + delta, true); });
}

}  // namespace engine
