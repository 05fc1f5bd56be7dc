#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"

#include <deque>

namespace engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  Select,
  Deselect,
  Move,
  Submit,
};

/// Raises its entries' events when the object receives the matching
/// user-interface event: the way a prefab binds pointer down and up (or
/// any of the others listed) to game code. Listeners receive the event
/// data; a pointer event's data is a `PointerEventData`. It never takes
/// drags or the wheel, so a control inside a scroll view still scrolls.
/// Disabled, it raises nothing.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler {
 public:
  struct Entry {
    EventTriggerType eventID;
    Event<BaseEventData&> callback;
  };

  /// The entries in order; several may share a type. Adding entries while
  /// one is raised is safe.
  std::deque<Entry>& triggers() { return _entries; }
  /// The first entry of that type, added when there is none.
  Event<BaseEventData&>& Get(EventTriggerType type);

  void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
  void OnSelect(BaseEventData& e) override { Raise(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Raise(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Raise(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Raise(EventTriggerType::Submit, e); }

 private:
  void Raise(EventTriggerType type, BaseEventData& data);

  std::deque<Entry> _entries;
};

}  // namespace engine
