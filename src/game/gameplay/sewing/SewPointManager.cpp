/*
 * Compares the point under the sweep needle with the one due and turns the result into progress or
 * a mistake. Enabling the object registers it as the current manager and starts the needle; a
 * press then asks the needle for a point id and hands it to SewingPoint. A right press sends the
 * needle into its success animation, and after the last point the needle calls FinishPart when
 * that animation is over. CurrentSewPoint is both the id due next and the number of points sewn.
 */
#include "game/gameplay/sewing/SewPointManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/SewPoint.h"
#include "game/gameplay/sewing/SewingGameplayManager.h"

namespace Velmo {

// Fills only the references still unset, so ones assigned beforehand are kept. Called again on
// enabling, it can pick up what was not there in Awake.
void SewPointManager::TakeFromDoll() {
  if (!dollManager && SewingGameplayManager) dollManager = SewingGameplayManager->GetDollManager();
  Velmo::DollManager* doll = dollManager.get();
  if (!doll) return;
  if (!angryBar) angryBar = doll->GetAngryBar();
  if (!gameDifficulty) gameDifficulty = doll->GetGameDifficulty();
  if (!gameStatus) gameStatus = doll->GetGameStatusManager();
}

void SewPointManager::Awake() {
  TakeFromDoll();
  engine::Log::Warning("I Exist");
}

void SewPointManager::OnEnable() {
  if (SewingGameplayManager) SewingGameplayManager->SetCurrentSewPointManager(this);
  TakeFromDoll();
  if (AngryBar* bar = angryBar.get()) bar->gameObject()->SetActive(true);
  if (Velmo::SewNeedle* needle = SewNeedle.get()) {
    // Eight points at 0.5 per hole make a sweep of 4 * 0.5 = 2, as the points are split over two
    // rows.
    const float hole = gameDifficulty ? gameDifficulty->GetCurrentNeedleSpeedPerHole() : 0.5f;
    // One hole's time for each point of a row.
    needle->SetNeedleDuration(hole * static_cast<float>(SewPoints.size() / 2));
    // CorrectAnimDone reports the finished part through this reference.
    needle->SewPointManager = this;
    needle->BeginMove();
  }
}

void SewPointManager::SewButtonClicked() {
  if (!gameStatus && dollManager) gameStatus = dollManager->GetGameStatusManager();
  if (gameStatus && gameStatus->GetPause()) return;
  Velmo::SewNeedle* needle = SewNeedle.get();
  SewingPoint(needle ? needle->CheckOverlap() : -1);
}

void SewPointManager::SewingPoint(int id) {
  if (id == CurrentSewPoint) {
    for (const auto& ref : SewPoints)
      if (SewPoint* point = ref.get(); point && point->GetId() == id) point->HasBeenSewn = true;
    ++CurrentSewPoint;
    if (SewingGameplayManager) SewingGameplayManager->PlayCorrectAudio();
    // Id 3 closes the second pair: (3 + 1) / 2 - 1 = 1, the index of its thread piece.
    if (id % 2 == 1) {
      const size_t piece = static_cast<size_t>((id + 1) / 2 - 1);
      if (piece < SewStrings.size() && SewStrings[piece])
        SewStrings[piece]->gameObject()->SetActive(true);
    }
    // The count has already gone up: with 4 points, sewing id 3 makes it 4 and ends the part.
    if (CurrentSewPoint < static_cast<int>(SewPoints.size())) {
      if (SewNeedle) SewNeedle->ChangePos();
    } else {
      WaitFinishPart();
    }
    return;
  }
  if (id == -1) {
    MistakeMissedAllPoint();
    return;
  }
  MistakeWrongPoint();
}

void SewPointManager::MistakeMissedAllPoint() {
  if (SewingGameplayManager) SewingGameplayManager->PlayMistakeMissedAllHolesAudio();
  if (AngryBar* bar = angryBar.get())
    bar->AddBarAmount(gameDifficulty ? gameDifficulty->GetCurrentMistakeMissedAllHolesAmount() : 0,
                      1);
}

void SewPointManager::MistakeWrongPoint() {
  if (SewingGameplayManager) SewingGameplayManager->PlayMistakeWrongHoleAudio();
  if (AngryBar* bar = angryBar.get())
    bar->AddBarAmount(gameDifficulty ? gameDifficulty->GetCurrentMistakeWrongHoleAmount() : 0, 1);
}

void SewPointManager::WaitFinishPart() {
  if (Velmo::SewNeedle* needle = SewNeedle.get()) {
    // Has to be set before ChangePos, which without an animation runs CorrectAnimDone at once and
    // would switch rows instead of finishing.
    needle->SetIsLastPoint(true);
    needle->ChangePos();
  }
}

void SewPointManager::FinishPart() {
  if (SewingGameplayManager) SewingGameplayManager->SetCurrentSewPointManager(nullptr);
  if (Velmo::DollPart* part = DollPart.get()) part->TransitionToPartSelect();
  gameObject()->SetActive(false);
}

void SewPointManager::ResetSewPoints() {
  CurrentSewPoint = 0;
  for (const auto& ref : SewPoints)
    if (SewPoint* point = ref.get()) point->ResetSewPoint();
  if (Velmo::SewNeedle* needle = SewNeedle.get()) needle->ResetSewNeedle();
  for (const auto& ref : SewStrings)
    if (SewString* piece = ref.get()) piece->gameObject()->SetActive(false);
}

}  // namespace Velmo
