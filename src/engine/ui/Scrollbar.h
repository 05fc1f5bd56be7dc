#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A scroll position from 0 to 1 with a handle whose length is `size` (the
/// visible fraction). The handle is dragged; a press on the track beside
/// it moves one page (`size`) towards the press; the direction keys along
/// its axis step it when no neighbour is set that way (one step, or a
/// tenth). With `numberOfSteps` of 2 or more the value snaps to that many
/// evenly spaced positions. For a vertical bar (BottomToTop) 1 is the top.
///
/// The handle is placed through its anchors inside its parent (the track).
/// `onValueChanged` is raised whenever the value changes, except through
/// `SetValueWithoutNotify`.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  RectTransform* handleRect() const { return _handleRect.get(); }
  void SetHandleRect(RectTransform* rect);
  Direction direction() const { return _direction; }
  void SetDirection(Direction d);

  float value() const { return _value; }
  /// Clamped to 0..1 and snapped to the steps.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return _size; }
  /// Clamped to 0..1.
  void SetSize(float v);
  int numberOfSteps() const { return _steps; }
  /// 0 or 1: continuous.
  void SetNumberOfSteps(int steps);

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  bool horizontal() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
  }
  bool reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
  }
  float Snap(float v) const;
  float StepSize() const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  RectTransform* TrackRect() const;
  /// The screen point as a fraction along the track (0 at the value-0 end).
  bool TrackPoint(Vec2 screenPoint, float& along) const;
  void UpdateDrag(const PointerEventData& eventData);

  Ref<RectTransform> _handleRect;
  Direction _direction = Direction::LeftToRight;
  float _value = 0;
  float _size = 0.2f;
  int _steps = 0;
  /// Where the handle was grabbed, as a fraction of the track from the
  /// handle's start.
  float _grab = 0;
  bool _dragging = false;
};

}  // namespace engine
