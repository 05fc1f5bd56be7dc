#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A push button. `onClick` is raised by a left click (press and release
/// over the button) and by submit while it is selected, only while the
/// button is active and interactable. Its persistent listeners are the
/// bindings made by the code that built the button; `RemoveAllListeners`
/// leaves them. A submit shows the pressed state for the colour fade time.
/// A button that clicks on press raises `onClick` when the left button or
/// finger goes down on it instead, and the release that follows does not
/// click again: for controls whose moment matters (a tap lasts a tenth of a
/// second or more).
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  bool clicksOnPress() const { return _clicksOnPress; }
  void SetClicksOnPress(bool onPress) { _clicksOnPress = onPress; }

 private:
  void Press();
  bool _clicksOnPress = false;
};

}  // namespace engine
