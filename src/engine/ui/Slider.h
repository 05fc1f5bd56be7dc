#pragma once

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A value between `minValue` and `maxValue`, set by dragging (a press
/// anywhere on the track jumps there; a press on the handle keeps where it
/// was grabbed) and by the direction keys along its axis when no neighbour
/// is set that way (one whole number, or a tenth of the range, per move).
///
/// The fill rectangle is stretched from the start of the track to the value
/// and the handle placed at it, through their anchors (keep their size
/// deltas at 0 along the axis). The value is always clamped to the range
/// and, with `wholeNumbers`, rounded. `onValueChanged` is raised whenever
/// the value changes, except through `SetValueWithoutNotify`.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  RectTransform* fillRect() const { return _fillRect.get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return _handleRect.get(); }
  void SetHandleRect(RectTransform* rect);
  Direction direction() const { return _direction; }
  void SetDirection(Direction d);

  float minValue() const { return _min; }
  void SetMinValue(float v);
  float maxValue() const { return _max; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);

  float value() const { return _value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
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
  float ClampValue(float v) const;
  float StepSize() const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  RectTransform* TrackRect() const;
  bool TrackPoint(Vec2 screenPoint, float& along) const;
  void UpdateDrag(const PointerEventData& eventData);

  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  Direction _direction = Direction::LeftToRight;
  float _min = 0;
  float _max = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  /// Grab offset along the track, in track units.
  float _offset = 0;
};

}  // namespace engine
