#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Velmo {

class GameStatusManager;
class PopupSelection;

/// The pause button. Its `IsOn` is the gameplay input gate: while it is
/// false the button ignores presses and no sew press reaches the doll.
class PauseButton : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  /// The pause popup; its `Show` opens it.
  engine::Ref<::Velmo::PopupSelection> PopupPause;
  engine::Ref<engine::GameObject> PopupClueCloseButton;
  bool IsOn = false;

  /// Bound to the button, and called for Back in the main game.
  void PauseButtonClicked();
  /// Freezes game time and opens the pause popup.
  void PauseGame();
  /// Bound to the pause popup's resume button.
  void ResumeGame();
  void SelectThisButton();
};

}  // namespace Velmo
