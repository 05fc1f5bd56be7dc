/*
 * Switches the scene between running and paused: a press is routed by the flow controller's pause
 * flag, and both outcomes set IsOn, that flag and the engine's time scale together.
 */
#include "game/gameplay/flow/PauseButton.h"

#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "game/core/Helper.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/ui/popup/PopupSelection.h"

namespace Velmo {

void PauseButton::PauseButtonClicked() {
  if (!IsOn) return;
  ::Velmo::GameStatusManager* status = GameStatusManager.get();
  if (status && status->GetPause())
    ResumeGame();
  else
    PauseGame();
}

void PauseButton::PauseGame() {
  IsOn = false;
  if (PopupSelection* popup = PopupPause.get()) popup->Show();
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->SetPause(true);
  engine::Time::SetTimeScale(0);
}

void PauseButton::ResumeGame() {
  IsOn = true;
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->SetPause(false);
  engine::Time::SetTimeScale(1);
}

void PauseButton::SelectThisButton() {
  // The clue popup's close button takes the selection while it is active in the hierarchy;
  // otherwise this button's own object does.
  engine::GameObject* target = PopupClueCloseButton.get();
  if (!target || !target->activeInHierarchy()) target = gameObject();
  Helper::SetSelectSelectable(target->GetComponent<engine::Selectable>());
}

}  // namespace Velmo
