#include "game/gameplay/roster/ClueButton.h"

#include "engine/core/Log.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"

namespace Velmo {

std::string ClueButton::JoinClueTexts(const Clue& clue) {
  std::string text;
  for (std::size_t i = 0; i < clue.ClueTexts.size(); ++i) {
    if (i > 0) text += "\n\n";
    const std::string& phrase = Phrase::Get(clue.ClueTexts[i]);
    // A missing phrase shows its key rather than an empty paragraph, so the
    // gap is seen and named.
    text += phrase.empty() ? clue.ClueTexts[i] : phrase;
  }
  return text;
}

void ClueButton::ShowCluePopup() {
  if (!GameStatus || GameStatus->GetPause() || GameStatus->GetGameOverStatus() || !IsOn) return;
  DollManager* doll = GameStatus->GetCurrentDoll();
  const Clue* clue = doll ? doll->GetCurrentClue() : nullptr;
  if (!clue) {
    engine::Log::Warning("No clue");
    return;
  }
  // Without its popup nothing could close the clue and lift the pause.
  if (!PopupClue) {
    engine::Log::Warning("[ClueButton] No clue popup to show the clue in; play goes on");
    return;
  }
  GameStatus->SetPause(true);
  if (::Velmo::PauseButton* pause =
          PauseButton ? PauseButton.get() : GameStatus->GetPauseButton()) {
    pause->IsOn = false;
  }
  PopupClue->SetCustomInfoText(JoinClueTexts(*clue));
  PopupClue->Show();
}

}  // namespace Velmo
