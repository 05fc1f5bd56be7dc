#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Velmo {

/// What every button of the game shares: its state animation's trigger names
/// for the device, its click and close sounds, and selecting itself.
class ButtonBase : public engine::Behaviour {
 public:
  /// Plays the `ClickButton` one-shot; bound to buttons in scene data.
  void PlayButtonClick();
  /// Plays the `CloseButton` one-shot; bound to buttons in scene data.
  void PlayButtonClose();
  /// Selects this object's button (on a television only).
  void SelectThisButton();

  engine::Button* button() const { return _button.get(); }

 protected:
  /// Takes the button on this object. A button that animates its states
  /// plays "Selected" while it is selected on a television; on a touch
  /// screen nothing is ever selected, so the press plays "Selected" and the
  /// selected state plays "Normal".
  void Awake() override;

  engine::Ref<engine::Button> _button;
};

}  // namespace Velmo
