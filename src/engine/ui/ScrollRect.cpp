/*
 * Scrolls a content rectangle by rewriting its anchored position, with the geometry measured in
 * the viewport's local space. Drag and wheel handlers propose a position, correct it with
 * ClampOffset and write it through SetContentPosition, while scrollbars and code go through
 * SetNormalized. LateUpdate then runs once a frame: it corrects or glides the content when no drag
 * is on, measures the drag speed when one is, and reports a changed position to the scrollbars and
 * listeners. The handlers share `_velocity` and `_dragging` with it, so a release only clears the
 * flag and the glide follows from there.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine {

namespace {
// Axis 0 is x and any other value is y; the reference lets callers write one axis in place.
float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
// Below this speed (content pixels per second) a glide stops.
constexpr float STOP_SPEED = 1.0f;
}  // namespace

// The bars' listeners capture `this`, so they must be removed before this object goes away.
ScrollRect::~ScrollRect() {
  Unbind(_hBar, _hListener);
  Unbind(_vBar, _vListener);
}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = _viewport.get()) return v;
  return gameObject() ? gameObject()->rectTransform() : nullptr;
}

// A listener id of 0 means nothing is bound, which makes repeated calls harmless. If the bar is
// already gone, only the id is reset.
void ScrollRect::Unbind(Ref<Scrollbar>& slot, uint32_t& listener) {
  if (Scrollbar* bar = slot.get(); bar && listener) bar->onValueChanged.RemoveListener(listener);
  listener = 0;
}

// The old listener is removed before the slot changes, since its id belongs to the old bar. The
// bar is stored even while this component is inactive, and OnEnable binds it later.
void ScrollRect::Bind(Ref<Scrollbar>& slot, uint32_t& listener, Scrollbar* bar, int axis) {
  Unbind(slot, listener);
  slot = bar;
  if (!bar || !isActiveAndEnabled()) return;
  // Persistent, so code that clears the bar's runtime listeners keeps the link.
  listener =
      bar->onValueChanged.AddPersistentListener([this, axis](float v) { SetNormalized(v, axis); });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  Bind(_hBar, _hListener, bar, 0);
}
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  Bind(_vBar, _vListener, bar, 1);
}

void ScrollRect::OnEnable() {
  Bind(_hBar, _hListener, _hBar.get(), 0);
  Bind(_vBar, _vListener, _vBar.get(), 1);
  UpdateScrollbars();
}

void ScrollRect::OnDisable() {
  Unbind(_hBar, _hListener);
  Unbind(_vBar, _vListener);
  _dragging = false;
  _velocity = {};
}

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& content) const {
  RectTransform* vp = viewport();
  RectTransform* ct = _content.get();
  if (!vp || !ct) return false;
  const Rect vr = vp->rect();
  view = {vr.min(), vr.max()};
  Vec3 corners[4];
  ct->GetWorldCorners(corners);
  // The box starts inverted so that the first corner replaces both limits. Taking all four corners
  // keeps it right for rotated or scaled content.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& c : corners) {
    const Vec2 p = vp->InverseTransformPoint(c).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  content = {lo, hi};
  // Content smaller than the view behaves as if it filled it, about its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(view.size(), axis) - At(content.size(), axis);
    // With a view of 100, content of 60 and a pivot of 0.5, the excess of 40 adds 20 on each side;
    // a pivot of 1 adds all 40 at the minimum side. Callers can then rely on content being at
    // least as large as the view.
    if (excess > 0) {
      const float pivot = At(ct->pivot(), axis);
      At(content.min, axis) -= excess * pivot;
      At(content.max, axis) += excess * (1 - pivot);
    }
  }
  return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Bounds view, content;
  if (!ComputeBounds(view, content)) return 0;
  const float hidden = At(content.size(), axis) - At(view.size(), axis);
  // With nothing hidden the division below would be by about zero, so the result is one end or the
  // other.
  if (hidden <= 0.001f) return At(view.min, axis) > At(content.min, axis) + 0.001f ? 1.0f : 0.0f;
  return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* ct = _content.get();
  Bounds view, content;
  if (!std::isfinite(value) || !ct || !ComputeBounds(view, content)) return;
  const float hidden = At(content.size(), axis) - At(view.size(), axis);
  const float wantedMin = At(view.min, axis) - value * hidden;
  Vec2 position = ct->anchoredPosition();
  At(position, axis) += wantedMin - At(content.min, axis);
  // Differences of up to 0.01 are ignored, so a value that matches the current position does not
  // stop a glide.
  if (std::fabs(At(position, axis) - At(ct->anchoredPosition(), axis)) > 0.01f) {
    ct->SetAnchoredPosition(position);
    At(_velocity, axis) = 0;
  }
}

// For a view of 0..100 and content of -50..150, a delta of +70 would put the lower edge at 20, so
// the offset is -20. One edge at most can be uncovered, because ComputeBounds never returns
// content smaller than the view. Axes that do not scroll keep a zero offset.
Vec2 ScrollRect::ClampOffset(Vec2 delta) const {
  Vec2 offset;
  if (_movement == MovementType::Unrestricted) return offset;
  Bounds view, content;
  if (!ComputeBounds(view, content)) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !_horizontal : !_vertical) continue;
    const float lo = At(content.min, axis) + At(delta, axis);
    const float hi = At(content.max, axis) + At(delta, axis);
    if (lo > At(view.min, axis))
      At(offset, axis) = At(view.min, axis) - lo;
    else if (hi < At(view.max, axis))
      At(offset, axis) = At(view.max, axis) - hi;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* ct = _content.get();
  if (!ct) return;
  Vec2 current = ct->anchoredPosition();
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  if (position != current) ct->SetAnchoredPosition(position);
}

// A press stops a running glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* vp = viewport();
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !vp ||
      !_content)
    return;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(vp, eventData.position,
                                                                _pointerStart))
    return;
  // OnDrag works from this pair of starting points, so both must be taken at the same moment.
  _contentStart = _content->anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* vp = viewport();
  if (!_dragging || eventData.button != PointerEventData::InputButton::Left ||
      !isActiveAndEnabled() || !vp || !_content)
    return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(vp, eventData.position, local))
    return;
  // Measured from the start of the drag, not from the last event, so clamping builds up no drift:
  // content that started at 10 with the pointer gone from 30 to 55 is asked to go to 35.
  Vec2 position = _contentStart + (local - _pointerStart);
  position += ClampOffset(position - _content->anchoredPosition());
  SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can carry on from the drag's speed.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !_content) return;
  Vec2 delta = eventData.scrollDelta;
  // Wheel up shows what is above: the content moves down.
  delta.y = -delta.y;
  // With a single scrolling axis, the stronger wheel direction drives it, so a sideways wheel can
  // still scroll a vertical list.
  if (_vertical && !_horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (_horizontal && !_vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = _content->anchoredPosition() + delta * _sensitivity;
  position += ClampOffset(position - _content->anchoredPosition());
  SetContentPosition(position);
  _velocity = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* ct = _content.get();
  if (!ct) return;
  // Unscaled time keeps the glide running while the game's time scale is zero.
  const float dt = Time::unscaledDeltaTime();
  const Vec2 offset = ClampOffset({});
  if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
    Vec2 position = ct->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (At(offset, axis) != 0) {
        // Clamped content snaps back inside at once.
        At(position, axis) += At(offset, axis);
        At(_velocity, axis) = 0;
      } else if (_inertia) {
        // Raising the rate to `dt` makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, however many frames that takes.
        At(_velocity, axis) *= std::pow(_deceleration, dt);
        if (std::fabs(At(_velocity, axis)) < STOP_SPEED) At(_velocity, axis) = 0;
        At(position, axis) += At(_velocity, axis) * dt;
      } else {
        At(_velocity, axis) = 0;
      }
    }
    // The glide step itself may pass an edge, so the new position is clamped again before it is
    // written.
    position += ClampOffset(position - ct->anchoredPosition());
    SetContentPosition(position);
  }
  if (_dragging && _inertia && dt > 0) {
    // Speed comes from how far the content really moved since the last LateUpdate, so a drag held
    // against an edge measures zero. The blend smooths out jitter: a frame of 0.02 s takes 20% of
    // the new value, and one of 0.1 s or longer takes all of it.
    const Vec2 measured = (ct->anchoredPosition() - _previousPosition) / dt;
    _velocity = Vec2::Lerp(_velocity, measured, math::Clamp01(dt * 10));
  }
  _previousPosition = ct->anchoredPosition();

  const Vec2 normalized = normalizedPosition();
  // The stored value starts at (-1, -1), outside the usual range, so the first pass normally
  // reports too. Scrollbars are updated first, so listeners find them already in step.
  if (normalized != _previousNormalized) {
    UpdateScrollbars();
    onValueChanged.Invoke(normalized);
    _previousNormalized = normalized;
  }
}

void ScrollRect::UpdateScrollbars() {
  Bounds view, content;
  if (!ComputeBounds(view, content)) return;
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = (axis == 0 ? _hBar : _vBar).get();
    if (!bar) continue;
    const float size = At(content.size(), axis);
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
    bar->SetSize(size > 0 ? math::Clamp01(At(view.size(), axis) / size) : 1.0f);
    // Set without notifying, so the bar does not call back into SetNormalized and move the content
    // again.
    bar->SetValueWithoutNotify(NormalizedPosition(axis));
  }
}

}  // namespace engine
