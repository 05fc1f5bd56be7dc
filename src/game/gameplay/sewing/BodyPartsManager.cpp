/*
 * Runs one doll's table from the offered parts to the report that the doll is complete. Each part
 * gets a pooled button at its own index; a right pick starts the part's sewing, a wrong one adds
 * anger. A finished part goes through the success effect back to the table, after which either the
 * next clue opens or the connection check and advertisement lead to the report. The parts, their
 * buttons and the button data share one index, and the current part and its sewing are set as a
 * pair. The reset steps run in a fixed order, because some need references that later ones clear.
 */
#include "game/gameplay/sewing/BodyPartsManager.h"

#include "game/core/Extension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/core/Seams.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/DollFlinch.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewingNeedle.h"

namespace Velmo {

namespace {

// Must agree with DollsData::DOLL_COUNT: ids 0 to 6 pick one of the angry sounds in
// PlayMistakeAudio.
constexpr int DOLL_COUNT = 7;

AudioManager* Audio() {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->Audio.get() : nullptr;
}

AdsManager* Ads() {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->Ads.get() : nullptr;
}

// Presses a popup's button the way a player would, when it is showing.
bool PressIfActive(engine::GameObject* buttonObject) {
  if (!buttonObject || !buttonObject->activeInHierarchy()) return false;
  // The result tells whether the object was showing, not whether something was pressed: an active
  // object without a Button still gives true.
  if (auto* button = buttonObject->GetComponent<engine::Button>()) button->onClick.Invoke();
  return true;
}

}  // namespace

// Fills only what is still empty, so a reference set beforehand stays. What the doll cannot give
// yet is asked for again later: GetGameDifficulty and AddAnger repeat the lookup when they need
// it.
void BodyPartsManager::OnEnable() {
  Velmo::DollManager* doll = DollManager.get();
  if (!doll) return;
  if (!gameDifficulty) gameDifficulty = doll->GetGameDifficulty();
  if (!GameDataManager) GameDataManager = doll->GetGameDataManager();
  if (!angryBar) angryBar = doll->GetAngryBar();
}

GameDifficultyManager* BodyPartsManager::GetGameDifficulty() {
  if (!gameDifficulty && DollManager) gameDifficulty = DollManager->GetGameDifficulty();
  return gameDifficulty.get();
}

GameStatusManager* BodyPartsManager::GetGameStatus() const {
  return DollManager ? DollManager->GetGameStatusManager() : nullptr;
}

engine::Camera* BodyPartsManager::GetCamera() {
  if (!Camera && DollManager) Camera = DollManager->GetCamera();
  return Camera.get();
}

bool BodyPartsManager::TutorialIsActive() const {
  const Velmo::DollManager* doll = DollManager.get();
  const auto* tutorial = doll ? doll->GameTutorial.get() : nullptr;
  return tutorial && tutorial->TutorialIsActive();
}

namespace {
IGameTutorial* TutorialOf(const Velmo::DollManager* doll) {
  return doll ? doll->GameTutorial.get() : nullptr;
}
}  // namespace

// Without a tutorial script no step matches and presses during the tutorial
// are ignored.
int BodyPartsManager::TutorialStep() const {
  IGameTutorial* tutorial = TutorialOf(DollManager.get());
  return tutorial ? tutorial->GetCurrentTutorialStep() : -1;
}

void BodyPartsManager::ConditionalAdvanceTutorial() {
  if (IGameTutorial* tutorial = TutorialOf(DollManager.get()))
    tutorial->ConditionalAdvanceTutorial();
}

void BodyPartsManager::StopTutorialSewPointArrow() {
  if (IGameTutorial* tutorial = TutorialOf(DollManager.get()))
    tutorial->CheckStopArrowSewPointAnim();
}

// Works in two passes. Directions are applied only after the buttons have been handed out, since a
// part's neighbour may come later in the list.
void BodyPartsManager::SetDollPartButtons() {
  // Called for its side effect: it fills `Camera`, which the buttons receive below.
  GetCamera();
  DollPartButtonsRef.resize(DollParts.size());
  for (size_t i = 0; i < DollParts.size(); ++i) {
    DollPart* part = DollParts[i].get();
    Velmo::DollPartButtonPooler* pool = DollPartButtonPooler.get();
    // A part that gets no button is passed over without closing the gap, so button i still belongs
    // to part i.
    if (!part || !pool) continue;
    DollPartButton* button = pool->GetDollPartButton();
    if (!button) continue;
    DirectionsStruct first;
    float outline = 0;
    if (i < DollPartButtonsData.size()) {
      // Entry 0 is the layout for one attached part and also serves as the starting layout.
      // Without data the directions stay at their defaults and the outline at 0.
      if (!DollPartButtonsData[i].Directions.empty()) first = DollPartButtonsData[i].Directions[0];
      outline = DollPartButtonsData[i].OutlineSize;
    }
    button->SetDollPartButton(part, Camera.get(), part->GetSprite(), part->DollOutlineSprite, first,
                              outline);
    DollPartButtonsRef[i] = button;
  }
  for (const auto& ref : DollPartButtonsRef)
    if (DollPartButton* button = ref.get()) button->SetDirection();
}

void BodyPartsManager::ActivateDollPartButtons() {
  // The button list is empty until SetDollPartButtons has run, so the shorter length is the limit.
  const size_t n = std::min(DollParts.size(), DollPartButtonsRef.size());
  for (size_t i = 0; i < n; ++i) {
    DollPart* part = DollParts[i].get();
    DollPartButton* button = DollPartButtonsRef[i].get();
    if (!part || part->IsAttached || !button) continue;
    if (part->PartType == DollPartType::SiamesePart) button->UpdatePos();
    button->gameObject()->SetActive(true);
  }
  const int attached = CalculateSumOfAttachedDollParts();
  for (size_t i = 0; i < n; ++i) {
    DollPart* part = DollParts[i].get();
    DollPartButton* button = DollPartButtonsRef[i].get();
    if (!part || part->IsAttached || !button || i >= DollPartButtonsData.size()) continue;
    const auto& table = DollPartButtonsData[i].Directions;
    // Entry k belongs to k + 1 attached parts: with three attached, entry 2 is used. None attached
    // shares entry 0 with one attached. Past the end of the table the button keeps the directions
    // it had.
    const size_t entry = static_cast<size_t>(attached > 0 ? attached - 1 : 0);
    if (entry < table.size()) button->UpdateDirection(table[entry]);
  }
  // Comes last because it considers only buttons that are already active.
  LeadClueIntoPartRow();
}

void BodyPartsManager::LeadClueIntoPartRow() {
  // The clue button sits above the row: Down from it reaches the leftmost
  // part still offered, so a remote can get from the pause and clue buttons
  // to the parts.
  GameStatusManager* status = DollManager ? DollManager->GetGameStatusManager() : nullptr;
  ClueButton* clue = status ? status->GetClueButton() : nullptr;
  auto* from = clue ? clue->gameObject()->GetComponent<engine::Selectable>() : nullptr;
  if (!from) return;
  engine::Selectable* leftmost = nullptr;
  float leftmostX = 0;
  const size_t n = std::min(DollParts.size(), DollPartButtonsRef.size());
  for (size_t i = 0; i < n; ++i) {
    DollPart* part = DollParts[i].get();
    DollPartButton* button = DollPartButtonsRef[i].get();
    // A partner never becomes the target of the clue button, even if it lies furthest left.
    if (!part || part->IsAttached || part->IsPartner || !button || !button->Button) continue;
    if (!button->gameObject()->activeInHierarchy()) continue;
    // Compares the places where the loose parts lie, not the buttons' own positions. Parts at x 1,
    // -5 and -3 give the second; on a tie the earlier one stays.
    if (!leftmost || part->DeattachedPosition.x < leftmostX) {
      leftmost = button->Button.get();
      leftmostX = part->DeattachedPosition.x;
    }
  }
  Extension::ChangeNavigation(from, Enum::SelectDirection::Down, leftmost);
}

// A press with no current sewing and a press while the button is locked end the same way: nothing
// is sewn and a warning is logged.
void BodyPartsManager::SewButtonClicked() {
  if (CurrentDollPartGameplay && SewButtonIsInteractable) {
    CurrentDollPartGameplay->SewButtonClicked();
    return;
  }
  engine::Log::Warning("no active doll part gameplay");
}

// When the wanted part is a Siamese one, its attaching partner is accepted as well, and the part
// that was clicked is the one activated, not the target. With no target, any pick counts as a
// mistake.
void BodyPartsManager::CheckDollPart(DollPart* clickedDollPart) {
  DollPart* target = DollManager ? DollManager->GetCurrentTargetDollPart() : nullptr;
  const bool correct =
      clickedDollPart &&
      (clickedDollPart == target || (target && target->PartType == DollPartType::SiamesePart &&
                                     target->AttachingPartner == clickedDollPart));
  if (correct) {
    PlayCorrectBodyPartAudio();
    clickedDollPart->ActivateDollPart();
  } else {
    MistakeWrongDollPart();
    AnswerWrongPick(clickedDollPart);
  }
}

void BodyPartsManager::AnswerWrongPick(DollPart* wrongPart) {
  // The bar alone is easy to miss: the doll jerks, the part it refuses is
  // tossed back onto the table, and the room knocks with it.
  if (DollPartButton* button = GetDollPartButton(wrongPart)) button->ThrowBack();
  auto* flinch = GetComponent<DollFlinch>();
  // The component is added on the first wrong pick and found again on later ones, so the "Parts"
  // child is looked up just once, at that moment.
  if (!flinch) {
    flinch = gameObject()->AddComponent<DollFlinch>();
    if (engine::Transform* parts = transform()->Find("Parts"))
      flinch->Parts = engine::Ref<engine::Transform>(parts);
  }
  flinch->Flinch();
  if (engine::Camera* camera = GetCamera())
    if (auto* shake = camera->gameObject()->GetComponent<CameraShake>()) shake->Jolt();
}

// Clears the view for sewing. Parts already on the doll stay visible, and so do those whose type
// is not normal; the buttons go without exception. For a part without a partner, `partnerId` has
// to be a value that no other part uses as its id.
void BodyPartsManager::HideUninvolvedDollParts(int id, int partnerId) {
  for (const auto& ref : DollParts) {
    DollPart* part = ref.get();
    if (!part || part->Id == id || part->Id == partnerId || part->IsAttached ||
        part->PartType != DollPartType::normal)
      continue;
    part->gameObject()->SetActive(false);
  }
  HideDollPartsButtons();
}

// Undoes HideUninvolvedDollParts. Attached parts are switched on too, but only loose ones get
// their button back, because ActivateDollPartButtons skips the attached.
void BodyPartsManager::ShowAllDollParts() {
  for (const auto& ref : DollParts)
    if (DollPart* part = ref.get()) part->gameObject()->SetActive(true);
  ActivateDollPartButtons();
}

void BodyPartsManager::HideDollPartsButtons() {
  for (const auto& ref : DollPartButtonsRef)
    if (DollPartButton* button = ref.get()) button->gameObject()->SetActive(false);
}

// The only place here that sets these two, so the sewing belongs to the current part. Null clears
// both.
void BodyPartsManager::SetCurrentDollPart(DollPart* dollPart) {
  CurrentDollPart = dollPart;
  CurrentDollPartGameplay = dollPart ? dollPart->GetDollPartGameplay() : nullptr;
}

// Partners are in the list as well and count one each, which fits the comparison with the full
// list size in CheckDollCompletion.
int BodyPartsManager::CalculateSumOfAttachedDollParts() const {
  int sum = 0;
  for (const auto& ref : DollParts)
    if (const DollPart* part = ref.get(); part && part->IsAttached) ++sum;
  return sum;
}

void BodyPartsManager::CheckDollCompletion() {
  GameStatusManager* status = GetGameStatus();
  // With seven parts, six attached lead back to the table and the next clue, while the seventh
  // goes on to the connection check. FinishPart switched the pause and clue buttons off, so they
  // are switched on again here.
  if (CalculateSumOfAttachedDollParts() < static_cast<int>(DollParts.size())) {
    if (status) {
      if (PauseButton* pause = status->GetPauseButton()) pause->IsOn = true;
      if (ClueButton* clue = status->ClueButton.get()) {
        clue->IsOn = true;
        status->SelectPauseButton();
        clue->ShowCluePopup();
      } else {
        status->SelectPauseButton();
      }
    }
    return;
  }
  // On this path the pause and clue buttons are left off until InterstitialAdIsDone, so that the
  // check and the advertisement run without them.
  StartConnectionCheck();
}

void BodyPartsManager::StartConnectionCheck() {
  // The answer can arrive after this manager is gone, so the callback holds a reference it can
  // test instead of a bare `this`.
  engine::Ref<BodyPartsManager> self(this);
  _connectivityCheck.Start(*this, [self](bool online) {
    if (BodyPartsManager* manager = self.get()) manager->ConnectionDecided(online);
  });
}

// Whatever the answer, the flow has to reach InterstitialAdIsDone, or the doll is never reported
// complete. With an ads manager that depends on `done` being called; without one the method is
// called directly.
void BodyPartsManager::ConnectionDecided(bool online) {
  engine::Ref<BodyPartsManager> self(this);
  auto done = [self] {
    if (self) self->InterstitialAdIsDone();
  };
  AdsManager* ads = Ads();
  if (!online) {
    if (ads)
      ads->HandleErrorPublic(done);
    else
      InterstitialAdIsDone();
    return;
  }
  ClosePopupsForAd();
  if (ads)
    ads->ShowInterstitialAd(done);
  else
    InterstitialAdIsDone();
}

// Presses the popups' own buttons instead of hiding their objects, so whatever is bound to closing
// them runs as it does for a player.
void BodyPartsManager::ClosePopupsForAd() {
  GameStatusManager* status = GetGameStatus();
  if (!status) return;
  if (status->PausePopupResumeButton && status->PausePopupResumeButton->activeInHierarchy()) {
    engine::Log::Info("Closing pause popup...");
    PressIfActive(status->PausePopupResumeButton.get());
  }
  if (status->CluePopupCloseButton && status->CluePopupCloseButton->activeInHierarchy()) {
    engine::Log::Info("Closing clue popup...");
    PressIfActive(status->CluePopupCloseButton.get());
  }
}

void BodyPartsManager::InterstitialAdIsDone() {
  GameStatusManager* status = GetGameStatus();
  if (status) {
    // A popup may have opened since ClosePopupsForAd ran, and the offline path never calls it, so
    // both are tried here. For a closed popup this does nothing.
    if (PressIfActive(status->PausePopupResumeButton.get()))
      engine::Log::Info("Closing pause popup...2nd try...");
    if (PressIfActive(status->CluePopupCloseButton.get()))
      engine::Log::Info("Closing clue popup...2nd try...");
    if (PauseButton* pause = status->GetPauseButton()) pause->IsOn = true;
    if (ClueButton* clue = status->ClueButton.get()) clue->IsOn = true;
    status->UpdateVolume();
  }
  // Reported last, when the popups are closed and the buttons and volume are restored.
  if (DollManager) DollManager->ReportCompleteDoll();
}

void BodyPartsManager::PlayCorrectAudio() {
  if (AudioManager* audio = Audio()) audio->PlayOneShot(Enum::Sound::SewingSFX);
}

void BodyPartsManager::PlayCorrectBodyPartAudio() {
  if (AudioManager* audio = Audio()) audio->PlayOneShot(Enum::Sound::ClickButton);
}

void BodyPartsManager::PlayMistakeAudio() {
  // Once the game is over a mistake makes no sound here.
  if (GameStatusManager* status = GetGameStatus(); status && status->GetGameOverStatus()) return;
  const int id = DollManager ? DollManager->GetDollId() : -1;
  if (id < 0 || id >= DOLL_COUNT) return;
  // Relies on the angry sounds standing in the enum one after another in doll id order: id 0 gives
  // the AlteredMimic sound itself, id 3 the one three places further.
  const auto sound =
      static_cast<Enum::Sound>(static_cast<int>(Enum::Sound::AngryBarAlteredMimicSFX) + id);
  if (AudioManager* audio = Audio()) audio->PlayOneShotInterrupt(sound);
}

// `code` is passed on to the bar unchanged: the two sewing mistakes use 1, a wrong pick 0. Callers
// pass an amount of 0 when there is no difficulty manager.
void BodyPartsManager::AddAnger(int amount, int code) {
  if (!angryBar && DollManager) angryBar = DollManager->GetAngryBar();
  if (AngryBar* bar = angryBar.get()) bar->AddBarAmount(amount, code);
}

void BodyPartsManager::MistakeWrongPoint() {
  PlayMistakeAudio();
  GameDifficultyManager* difficulty = GetGameDifficulty();
  AddAnger(difficulty ? difficulty->GetCurrentMistakeWrongHoleAmount() : 0, 1);
}

void BodyPartsManager::MistakeMissedAllPoints() {
  PlayMistakeAudio();
  GameDifficultyManager* difficulty = GetGameDifficulty();
  AddAnger(difficulty ? difficulty->GetCurrentMistakeMissedAllHolesAmount() : 0, 1);
  // Of the three mistakes, this is the one that can also move the tutorial on.
  ConditionalAdvanceTutorial();
}

void BodyPartsManager::MistakeWrongDollPart() {
  PlayMistakeAudio();
  GameDifficultyManager* difficulty = GetGameDifficulty();
  AddAnger(difficulty ? difficulty->GetCurrentMistakeWrongDollPartAmount() : 0, 0);
}

// Hides the sew button and unlocks it for the next part. Pause and clue are switched off for the
// length of the success effect; CheckDollCompletion or InterstitialAdIsDone switches them on
// again.
void BodyPartsManager::FinishPart() {
  SetActiveSewButton(false);
  SewButtonIsInteractable = true;
  GameStatusManager* status = GetGameStatus();
  if (!status) {
    // Nothing plays the success effect; go straight on.
    SuccessEffectIsFinished();
    return;
  }
  if (PauseButton* pause = status->GetPauseButton()) pause->IsOn = false;
  if (ClueButton* clue = status->ClueButton.get()) clue->IsOn = false;
  // Passes this manager along so that the effect can report back through SuccessEffectIsFinished.
  status->ShowSuccessEffect(this);
}

void BodyPartsManager::SetActiveSewButton(bool status) {
  if (engine::GameObject* button = SewButton.get()) button->SetActive(status);
}

void BodyPartsManager::SuccessEffectIsFinished() {
  // The part has to start its way back before the next line clears the reference to it.
  if (DollPart* part = CurrentDollPart.get()) part->TransitionToPartSelect();
  SetCurrentDollPart(nullptr);
}

void BodyPartsManager::AddPartCount() {
  if (DollManager) DollManager->AddPartCount();
}

void BodyPartsManager::IncrementDollPartOrder(int amount) {
  if (DollManager) DollManager->IncrementDollPartOrder(amount);
}

// Marks every part but the one at index 4 as attached, so that attaching this one completes the
// doll. With seven parts the attached count is then 6. The buttons must have been handed out
// before, or there is none to hide.
void BodyPartsManager::TutorialSetAttachedStatus() {
  constexpr size_t TUTORIAL_PART = 4;
  for (size_t i = 0; i < DollParts.size(); ++i)
    if (DollPart* part = DollParts[i].get()) {
      part->IsAttached = i != TUTORIAL_PART;
      part->AlterOutline();
      // The doll's arrival offered every part; only the head stays offered.
      if (DollPartButton* button = GetDollPartButton(part); button && part->IsAttached)
        button->gameObject()->SetActive(false);
    }
}

// Searches by the part each button holds, not by index. The result is null for a part that got no
// button and after the buttons have gone back to the pool.
DollPartButton* BodyPartsManager::GetDollPartButton(const DollPart* dollPart) const {
  for (const auto& ref : DollPartButtonsRef)
    if (DollPartButton* button = ref.get(); button && button->GetDollPart() == dollPart)
      return button;
  return nullptr;
}

void BodyPartsManager::ResetDollParts() {
  for (const auto& ref : DollParts)
    if (DollPart* part = ref.get()) part->ResetDollPart();
}

// Acts on the current sewing, so it has to run before ResetDollPartAndDollPartGameplay drops that
// reference.
void BodyPartsManager::ResetCurrentDollPart() {
  SetActiveSewButton(false);
  if (DollPartGameplay* gameplay = CurrentDollPartGameplay.get()) gameplay->ResetPart();
}

void BodyPartsManager::ResetSewneedle() {
  if (Velmo::SewingNeedle* needle = SewingNeedle.get()) needle->ResetSewNeedle();
}

// Only forgets the current part and its sewing; neither is reset here.
void BodyPartsManager::ResetDollPartAndDollPartGameplay() {
  SetCurrentDollPart(nullptr);
}

void BodyPartsManager::ResetDollPartButtons() {
  Velmo::DollPartButtonPooler* pool = DollPartButtonPooler.get();
  for (auto& ref : DollPartButtonsRef) {
    if (DollPartButton* button = ref.get(); button && pool) pool->ReturnDollPartButton(button);
    // The slot is emptied even without a pool. A returned button may be handed out again, so
    // keeping it here would let this table switch a button that another doll uses. The list keeps
    // its length.
    ref = nullptr;
  }
}

void BodyPartsManager::ResetDollPartButtons(Velmo::DollManager* newDoll, int code) {
  ResetDollPartButtons();
  if (!newDoll) return;
  // Code 1 swaps the two doll objects, the old one off before the new one on; code 0 activates
  // `newDoll` without switching the old one off. With another code, or no new doll, only the
  // buttons are returned.
  if (code == 1) {
    if (DollManager) DollManager->gameObject()->SetActive(false);
    newDoll->gameObject()->SetActive(true);
  } else if (code == 0) {
    newDoll->ActivateDoll();
  }
}

// The current sewing is reset while its reference is still held, and the reference is cleared
// after that. The buttons go back last, because ShowAllDollParts still works on those in the list.
void BodyPartsManager::ResetToInitial() {
  SewButtonIsInteractable = true;
  ResetDollParts();
  ShowAllDollParts();
  ResetCurrentDollPart();
  ResetSewneedle();
  ResetDollPartAndDollPartGameplay();
  ResetDollPartButtons();
}

// Repeats the steps of the version without arguments, so a change of order belongs in both. Only
// the last step differs: once the buttons are back, it brings in `newDoll`.
void BodyPartsManager::ResetToInitial(Velmo::DollManager* newDoll, int code) {
  SewButtonIsInteractable = true;
  ResetDollParts();
  ShowAllDollParts();
  ResetCurrentDollPart();
  ResetSewneedle();
  ResetDollPartAndDollPartGameplay();
  ResetDollPartButtons(newDoll, code);
}

}  // namespace Velmo
