#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class Graphic;

enum class MoveDirection { Left, Up, Right, Down, None };

/// What every event carries: the event system that sent it. Handlers may
/// mark an event used; the sender does not look at it, but a handler
/// further along the same dispatch can.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr);
  virtual ~BaseEventData() = default;

  EventSystem* eventSystem() const;
  /// The sending event system's selected object (null without one).
  GameObject* selectedObject() const;

  bool used() const { return _used; }
  void Use() { _used = true; }
  void Reset() { _used = false; }

 private:
  Ref<EventSystem> _system;
  bool _used = false;
};

/// The topmost graphic under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  /// Position in the frame's user-interface draw order (larger is on top).
  int depth = 0;
  Vec2 screenPosition;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

/// One pointer (a mouse button or a finger) as the event system tracks it
/// from press to release. Positions are screen pixels, origin bottom-left.
class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  using BaseEventData::BaseEventData;

  /// A finger's id, or -1, -2, -3 for the mouse's left, right and middle
  /// buttons.
  int64_t pointerId = -1;
  InputButton button = InputButton::Left;
  Vec2 position;
  /// Movement since the previous frame.
  Vec2 delta;
  Vec2 pressPosition;
  /// Wheel steps this frame (y positive scrolls up).
  Vec2 scrollDelta;

  /// The object the pointer is over (the last one entered).
  Ref<GameObject> pointerEnter;
  /// The object that took the press (its pointer-down handler, else its
  /// click handler); receives the pointer-up. Each of these press fields is
  /// cleared as the release sends its event, so a handler that switches the
  /// event system off (which ends every pointer) never gets an event twice.
  Ref<GameObject> pointerPress;
  /// The object under the pointer when it went down, handler or not.
  Ref<GameObject> rawPointerPress;
  /// The click handler under the press; a click needs the release over it.
  Ref<GameObject> pointerClick;
  /// The drag handler under the press.
  Ref<GameObject> pointerDrag;
  /// The previous press's object, for counting double clicks.
  Ref<GameObject> lastPress;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// Every object the pointer is inside (the entered object and its parents).
  std::vector<Ref<GameObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  /// Handlers of the potential-drag event may clear it to drag at once.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
  bool IsScrolling() const { return scrollDelta.SqrLength() > 0; }
};

/// A navigation move (direction keys, D-pad, stick).
class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  Vec2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
