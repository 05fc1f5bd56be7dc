#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
/// A viewport onto a larger content rectangle, scrolled by dragging the
/// content, by the mouse wheel, through its scrollbars, or by code.
///
/// The content must be a child of the viewport (the viewport defaults to
/// this object's rectangle) and is moved through its anchored position. The
/// normalized position is 0 at the left / bottom and 1 at the right / top;
/// content no larger than the viewport reads 0 or 1. Clamped movement keeps
/// the content covering the viewport; after a drag it glides on and slows
/// down (`inertia`, `decelerationRate` per second). Scrollbars follow the
/// position and drive it. `onValueChanged` is raised with the normalized
/// position in each frame it changes. Main thread only.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  ~ScrollRect() override;

  RectTransform* content() const { return _content.get(); }
  void SetContent(RectTransform* content) { _content = content; }
  /// This object's rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }

  bool horizontal() const { return _horizontal; }
  void SetHorizontal(bool v) { _horizontal = v; }
  bool vertical() const { return _vertical; }
  void SetVertical(bool v) { _vertical = v; }
  MovementType movementType() const { return _movement; }
  void SetMovementType(MovementType m) { _movement = m; }
  bool inertia() const { return _inertia; }
  void SetInertia(bool v) { _inertia = v; }
  float decelerationRate() const { return _deceleration; }
  void SetDecelerationRate(float r) { _deceleration = math::Clamp01(r); }
  /// Content pixels per wheel step.
  float scrollSensitivity() const { return _sensitivity; }
  void SetScrollSensitivity(float s) { _sensitivity = s; }

  Scrollbar* horizontalScrollbar() const { return _hBar.get(); }
  void SetHorizontalScrollbar(Scrollbar* bar);
  Scrollbar* verticalScrollbar() const { return _vBar.get(); }
  void SetVerticalScrollbar(Scrollbar* bar);

  Vec2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(Vec2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
  }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }

  Event<Vec2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  /// Content and viewport bounds in the viewport's local space; the content
  /// is widened to the viewport where it is smaller, about its pivot.
  bool ComputeBounds(Bounds& view, Bounds& content) const;
  float NormalizedPosition(int axis) const;
  void SetNormalized(float value, int axis);
  /// How far the content must move after moving by `delta` to cover the view.
  Vec2 ClampOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void UpdateScrollbars();
  void Bind(Ref<Scrollbar>& slot, uint32_t& listener, Scrollbar* bar, int axis);
  void Unbind(Ref<Scrollbar>& slot, uint32_t& listener);

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  Ref<Scrollbar> _hBar;
  Ref<Scrollbar> _vBar;
  uint32_t _hListener = 0;
  uint32_t _vListener = 0;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movement = MovementType::Clamped;
  bool _inertia = true;
  float _deceleration = 0.135f;
  float _sensitivity = 40.0f;

  Vec2 _velocity;
  bool _dragging = false;
  Vec2 _pointerStart;
  Vec2 _contentStart;
  Vec2 _previousPosition;
  Vec2 _previousNormalized{-1, -1};
};

}  // namespace engine
