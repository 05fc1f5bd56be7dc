/*
 * Passes a click on the sew button to the game status and mirrors the button's selection on the
 * needle's sprite, so a player steering by selection sees it on the needle too.
 */
#include "game/gameplay/sewing/SewButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/core/Helper.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/SewingNeedle.h"

namespace Velmo {

void SewButton::SewButtonClicked() {
  engine::Log::Warning("sew button clicked");
  GameStatusManager* status = GameStatus.get();
  if (!status) return;
  // There may be no current doll or no table; both cases fall through to the normal click, and
  // only an active tutorial on the table takes the other path.
  DollManager* doll = status->GetCurrentDoll();
  BodyPartsManager* table = doll ? doll->GetBodyPartsManager() : nullptr;
  if (table && table->TutorialIsActive())
    status->TutorialSewButtonClicked();
  else
    status->SewButtonClicked();
}

// Runs each time the button is shown, so it takes the selection again after having been hidden.
void SewButton::OnEnable() {
  if (auto* selectable = GetComponent<engine::Selectable>())
    Helper::SetSelectSelectable(selectable);
}

void SewButton::OnSelect(engine::BaseEventData&) {
  if (SewingNeedle* needle = Needle.get()) needle->SetSpriteSelected();
}

void SewButton::OnDeselect(engine::BaseEventData&) {
  if (SewingNeedle* needle = Needle.get()) needle->SetSpriteDeselected();
}

}  // namespace Velmo
