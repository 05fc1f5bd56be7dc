/*
 * Carries one doll through its turn on the table. Enabling it starts the slide in, whose end
 * offers the part buttons, opens the clue and moves the tutorial on. Attached parts advance one
 * counter that picks both the wanted part and its clue. Completion sets IsDollDone, so the end of
 * the next slide asks for another doll instead of offering parts. Resets clear both values before
 * the doll can enter again.
 */
#include "game/gameplay/roster/DollManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Seams.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

void DollManager::OnEnable() {
  EnterTable();
}

void DollManager::EnterTable() {
  transform()->SetLocalPosition(EnterPos);
  // Set before the slide because the clue button takes its clue from the current doll, and without
  // a mover the arrival runs within this same call.
  if (GameStatusManager) GameStatusManager->SetCurrentDoll(this);
  if (LerpTransform) {
    LerpTransform->AbortMoveLerp();
    LerpTransform->BeginLerpMove(ActivePos);
  } else {
    // Without a mover the doll is simply there.
    transform()->SetLocalPosition(ActivePos);
    LerpMoveHasFinished();
  }
}

void DollManager::ActivateDoll() {
  // Activation enters the table through OnEnable(), so only a doll that is already active calls
  // EnterTable() here; doing both would start the slide twice.
  if (gameObject()->activeInHierarchy()) {
    EnterTable();
  } else {
    gameObject()->SetActive(true);
  }
}

void DollManager::LerpMoveHasFinished() {
  if (IsDollDone) {
    if (GameDollsManager) GameDollsManager->ActivateNextDoll();
    return;
  }
  if (BodyPartsManager) {
    BodyPartsManager->SetDollPartButtons();
    BodyPartsManager->ActivateDollPartButtons();
  }
  if (GameStatusManager) {
    if (::Velmo::ClueButton* clue = GameStatusManager->GetClueButton()) clue->ShowCluePopup();
  }
  if (IsTutorialDoll) {
    if (BodyPartsManager) BodyPartsManager->TutorialSetAttachedStatus();
    if (auto* tutorial = GameTutorial.get()) {
      tutorial->AdvanceTutorial();
    }
  }
}

void DollManager::TransitionExit() {
  if (LerpTransform) {
    LerpTransform->AbortMoveLerp();
    LerpTransform->BeginLerpMove(ExitPos);
  } else {
    transform()->SetLocalPosition(ExitPos);
    LerpMoveHasFinished();
  }
}

void DollManager::ReportCompleteDoll() {
  IsDollDone = true;
  if (GameDifficulty) GameDifficulty->EarnMeritPoint();
  if (AngryBar) {
    AngryBar->AngerAmount = 0;
    AngryBar->UpdateBar();
  }
  if (!GameDollsManager) {
    engine::Log::Warning("[DollManager] Doll {} has no roster to report its completion to", DollId);
    return;
  }
  // A new doll gets its story first, and closing the story popups resumes play through
  // ActivateNextDollAfterPopup(); any other doll goes there directly.
  if (GameDollsManager->CheckIsDollNew(this)) {
    GameDollsManager->ShowBridgingStory();
  } else {
    GameDollsManager->ActivateNextDollAfterPopup();
  }
}

void DollManager::AddPartCount() {
  ++CurrentDollPartOrder;
  if (GameDifficulty) GameDifficulty->AddPartCount();
}

void DollManager::IncrementDollPartOrder(int amount) {
  CurrentDollPartOrder += amount;
}

void DollManager::SewButonClicked() {
  if (BodyPartsManager) BodyPartsManager->SewButtonClicked();
}

// Both values must be cleared before the doll slides in again: with IsDollDone still true, its
// arrival would be taken for a departure.
void DollManager::ResetCounters(const char* log) {
  CurrentDollPartOrder = 0;
  IsDollDone = false;
  engine::Log::Info("{}", log);
}

void DollManager::ResetDoll() {
  ResetCounters("doll reset");
  if (BodyPartsManager) BodyPartsManager->ResetToInitial();
  if (LerpTransform) LerpTransform->AbortMoveLerp();
  gameObject()->SetActive(false);
}

void DollManager::ResetDoll(DollManager* newDoll, int code) {
  ResetCounters("doll reset v2");
  if (BodyPartsManager) {
    // The body-parts manager hands over at the end of its own reset, so HandOver() runs only
    // without one; both would bring newDoll in twice.
    BodyPartsManager->ResetToInitial(newDoll, code);
  } else {
    HandOver(newDoll, code);
  }
}

void DollManager::ResetDollActive() {
  ResetCounters("doll reset active");
  if (BodyPartsManager) BodyPartsManager->ResetToInitial();
  ActivateDoll();
}

void DollManager::ResetDollActive(DollManager* newDoll, int code) {
  ResetCounters("doll reset active v2");
  if (BodyPartsManager) {
    BodyPartsManager->ResetToInitial(newDoll, code);
  } else {
    HandOver(newDoll, code);
  }
}

// Without newDoll, or with a code other than 0 or 1, this doll stays as it is, its counters
// already reset.
void DollManager::HandOver(DollManager* newDoll, int code) {
  if (!newDoll) return;
  // Deactivating comes first so that newDoll may be this same doll: ActivateDoll() then finds it
  // inactive and enables it again.
  if (code == 1) {
    if (LerpTransform) LerpTransform->AbortMoveLerp();
    gameObject()->SetActive(false);
    newDoll->ActivateDoll();
  } else if (code == 0) {
    newDoll->ActivateDoll();
  }
}

DollPart* DollManager::GetCurrentTargetDollPart() const {
  // With 5 parts, 0 to 4 give a part; once the fifth is attached the counter is 5 and the result
  // is null. A negative value must be caught before the cast, which would make it a huge index.
  if (CurrentDollPartOrder < 0 || CurrentDollPartOrder >= GetDollPartCount()) return nullptr;
  return DollPartOrder[static_cast<std::size_t>(CurrentDollPartOrder)].get();
}

const Clue* DollManager::GetCurrentClue() const {
  return DollClues ? DollClues->GetClueByIndex(CurrentDollPartOrder) : nullptr;
}

void DollManager::SelectDefaultButton() {
  if (GameStatusManager) GameStatusManager->SelectPauseButton();
}

::Velmo::AngryBar* DollManager::GetAngryBar() const {
  return AngryBar.get();
}
GameDifficultyManager* DollManager::GetGameDifficulty() const {
  return GameDifficulty.get();
}
::Velmo::GameStatusManager* DollManager::GetGameStatusManager() const {
  return GameStatusManager.get();
}
::Velmo::GameDollsManager* DollManager::GetGameDollsManager() const {
  return GameDollsManager.get();
}
::Velmo::GameDataManager* DollManager::GetGameDataManager() const {
  return GameDataManager.get();
}
::Velmo::BodyPartsManager* DollManager::GetBodyPartsManager() const {
  return BodyPartsManager.get();
}
::Velmo::DollClues* DollManager::GetDollClues() const {
  return DollClues.get();
}
engine::Camera* DollManager::GetCamera() const {
  return Camera.get();
}

}  // namespace Velmo
