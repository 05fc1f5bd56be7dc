#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A push button. `onClick` is raised by a left click (press and release
/// over the button) and by submit while it is selected, only while the
/// button is active and interactable. Its persistent listeners are the
/// bindings made by the code that built the button; `RemoveAllListeners`
/// leaves them. A submit shows the pressed state for the colour fade time.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
};

}  // namespace engine
