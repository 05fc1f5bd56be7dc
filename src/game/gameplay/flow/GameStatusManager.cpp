/*
 * Runs the scene's screens and the life of a run. A game over passes from `GameOver` through the
 * fail effect and the jumpscare to the popup, which leads on to a revive, a retry or the main
 * menu; all three share `RestoreAfterGameOver`, and the last two also clear the run's counters.
 * `IsGameOver`, `IsPaused` and the pause button's `IsOn` decide which input counts, so each way
 * out must put them back. Scene references may be unset, and most steps are then skipped or
 * replaced by a fallback, so that a run does not get stuck.
 */
#include "game/gameplay/flow/GameStatusManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/services/IReviewFlow.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/core/ScreenBase.h"
#include "game/core/Seams.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/Camera2D.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/flow/SewEffect.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartButton.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/popup/PopupBase.h"

#include <memory>

namespace Velmo {

namespace {

// Accepts null, so callers can pass an unset reference straight through.
void Select(engine::GameObject* object) {
  if (object) Helper::SetSelectSelectable(object->GetComponent<engine::Selectable>());
}

}  // namespace

IGameOverPopup* GameStatusManager::GameOverPopup() const {
  return PopupGameOver.get();
}
IJumpscares* GameStatusManager::Jumpscares() const {
  return JumpscareManager.get();
}

// A scene without a tutorial manager counts as having no active tutorial.
bool GameStatusManager::TutorialActive() const {
  IGameTutorial* tutorial = GameTutorialManager.get();
  return tutorial && tutorial->TutorialIsActive();
}

engine::GameObject* GameStatusManager::ScreenRoot(Screens screen) const {
  switch (screen) {
    case Screens::MainMenu:
      return MainMenuUI.get();
    case Screens::MainGame:
      return MainGameUI.get();
    case Screens::Gallery:
      return GalleryUI.get();
    case Screens::Option:
      return OptionUI.get();
  }
  return nullptr;
}

// The old root is hidden before `CurrentScreen` changes, because the lookup goes by that field.
// Asking for the screen already shown switches its root off and on again, and for the main game it
// also activates the first doll again.
void GameStatusManager::ChangeScreen(Screens newScreen) {
  // Leaving the options screen, by its button or by Back, keeps the volumes
  // the sliders set; otherwise only the next save of progress would.
  if (CurrentScreen == Screens::Option && newScreen != Screens::Option)
    if (::Velmo::GameDataManager* data = GameDataManager.get()) data->SaveVolume();
  if (Name(CurrentScreen).empty())
    engine::Log::Warning("Not valid screens enum value");
  else if (engine::GameObject* root = ScreenRoot(CurrentScreen))
    root->SetActive(false);
  CurrentScreen = newScreen;
  if (Name(newScreen).empty()) {
    engine::Log::Warning("Not valid screens enum value");
    return;
  }
  if (engine::GameObject* root = ScreenRoot(newScreen)) root->SetActive(true);
  if (newScreen == Screens::MainGame) {
    // Opens the gate that `SewButtonClicked` checks; `GameOver` and `ToMainMenu` close it.
    if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = true;
    if (::Velmo::GameDollsManager* dolls = GameDollsManager.get()) dolls->ActivateFirstDoll();
  }
}

// Three things can lie over the menu: an open popup, the ending story, or the opening story. A
// story that is unset covers nothing.
bool GameStatusManager::MenuIsCovered() const {
  if (!PopupBase::PopupStack().empty()) return true;
  if (auto* story = GameStoryManager.get(); story && story->IsEndingOnScreen()) return true;
  auto* opening = PopupOpeningStory.get();
  return opening && opening->IsShown();
}

// A click on a covered menu is dropped, not queued. Calls from code, such as the one in
// `ToMainMenu`, go to `ChangeScreen` directly and skip this check.
void GameStatusManager::MenuButtonClicked(Screens screen) {
  if (MenuIsCovered()) {
    engine::Log::Info("The menu is covered; {} waits", Name(screen));
    return;
  }
  ChangeScreen(screen);
}

// Shows the main game without starting a run: unlike `ChangeScreen`, it neither activates the
// first doll nor switches the pause button on.
void GameStatusManager::TutorialChangeScreen() {
  if (Name(CurrentScreen).empty())
    engine::Log::Warning("Not valid screens enum value");
  else if (engine::GameObject* root = ScreenRoot(CurrentScreen))
    root->SetActive(false);
  CurrentScreen = Screens::MainGame;
  if (engine::GameObject* root = MainGameUI.get()) root->SetActive(true);
}

void GameStatusManager::SewButtonClicked() {
  ::Velmo::PauseButton* pause = PauseButton.get();
  // The pause button's `IsOn` doubles as the sign that a run accepts input, so without a pause
  // button the sew button does nothing.
  if (IsPaused || !pause || !pause->IsOn) return;
  if (DollManager* doll = _currentDoll.get()) doll->SewButonClicked();
}

// Skips the gate of `SewButtonClicked`, because `UnPause` does not switch the pause button on
// while the tutorial is active.
void GameStatusManager::TutorialSewButtonClicked() {
  if (DollManager* doll = _currentDoll.get()) doll->SewButonClicked();
}

// The first call wins. `AngryBar` asks again for each mistake made while it is full, and without
// the guard every one would restart the effect and count another game over. Code 1 plays the fail
// effect first; any other code, or a scene without the effect, goes straight to
// `FailEffectAnimIsFinished`.
void GameStatusManager::GameOver(int code) {
  if (IsGameOver) return;
  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio)
    hub->Audio->StartMutingBGM(MutingBGMDuration);
  IsGameOver = true;
  if (IJumpscares* jumpscares = Jumpscares()) jumpscares->HideDollPartButtons();
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = false;
  if (code == 1) {
    if (SewEffect* effect = FailEffect.get()) {
      effect->gameObject()->SetActive(true);
      effect->StartEffectAnim();
      // The sequence pauses here until `FailEffectAnimIsFinished` is called.
      return;
    }
  }
  FailEffectAnimIsFinished();
}

// Takes the path of code 1, but does not start muting the music.
void GameStatusManager::GameOver() {
  if (IsGameOver) return;
  IsGameOver = true;
  if (IJumpscares* jumpscares = Jumpscares()) jumpscares->HideDollPartButtons();
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = false;
  if (SewEffect* effect = FailEffect.get()) {
    effect->gameObject()->SetActive(true);
    effect->StartEffectAnim();
    return;
  }
  FailEffectAnimIsFinished();
}

// Shows or hides the sew points and needle of the current doll, and with `stringLines` the sewn
// lines too. When that is false the lines are left as they are, not hidden. Without a current doll
// nothing happens.
void GameStatusManager::ShowSewingPieces(bool shown, bool stringLines) {
  DollManager* doll = _currentDoll.get();
  ::Velmo::BodyPartsManager* parts = doll ? doll->GetBodyPartsManager() : nullptr;
  if (!parts) return;
  if (SewPointPooler* points = parts->GetSewPointPooler()) {
    if (shown)
      points->ShowSewPoints();
    else
      points->HideSewPoints();
  }
  if (stringLines) {
    if (DollPartGameplay* gameplay = parts->GetDollPartGameplay()) {
      if (shown)
        gameplay->ShowSewStringLines();
      else
        gameplay->HideSewStringLines();
    }
  }
  if (SewingNeedle* needle = parts->GetSewingNeedle()) {
    if (shown)
      needle->ShowSewingNeedle();
    else
      needle->HideSewingNeedle();
  }
}

void GameStatusManager::FailEffectAnimIsFinished() {
  DollManager* doll = _currentDoll.get();
  IJumpscares* jumpscares = Jumpscares();
  if (jumpscares && doll) jumpscares->ActivatePreJumpscare(doll->GetDollId());
  ShowSewingPieces(false, true);
  // Counted before the player can revive or retry, because `RequestReview` reads this counter on
  // both paths.
  if (::Velmo::GameDataManager* data = GameDataManager.get()) data->UpdateGameOverCounter(1);
  // Without the jumpscares nothing else would lead on to the popup.
  if (!jumpscares) ShowGameOverPopup();
}

void GameStatusManager::ShowGameOverPopup() {
  const int merit = GamePointManager ? GamePointManager->GetMeritPoint() : 0;
  IGameOverPopup* popup = GameOverPopup();
  if (!popup) {
    // A run must never be left in game over with nothing on screen. The
    // game over holds (later mistakes are ignored) for a moment first.
    engine::Log::Warning("No game-over popup in the scene; the run ends on the main menu");
    StartTask(EndRunWithoutPopup());
    return;
  }
  popup->SetInfoText("MERIT POINT: " + std::to_string(merit));
  popup->Show();
}

// Looks at `IsGameOver` again after the wait, since the run may have been left or restored by then
// and must not be thrown back to the menu.
engine::Task GameStatusManager::EndRunWithoutPopup() {
  co_await engine::WaitForSecondsRealtime(GAME_OVER_HOLD);
  if (IsGameOver) ToMainMenu();
}

// Closes the popup and asks for a rewarded video. The run resumes only if the reward arrives; if
// no video can be shown, the popup reopens with retry and main menu. `HasRevived` is set before
// the outcome is known, so a failed attempt counts as well.
void GameStatusManager::ReviveButtonClicked() {
  HasRevived = true;
  IGameOverPopup* popup = GameOverPopup();
  if (popup) {
    popup->ReviveExpire();
    if (popup->IsActive()) popup->Close();
  }
  // Cleared before each video, so that `AfterRewardedAd` does not mistake an earlier reward for
  // this one.
  _rewardGranted = false;
  Manager* hub = Manager::GetInstance();
  AdsManager* ads = hub ? hub->Ads.get() : nullptr;
  // The callbacks can arrive after the scene has gone, so they hold this reference and check it
  // instead of capturing `this`.
  engine::Ref<GameStatusManager> self(this);
  auto reopen = [self] {
    if (GameStatusManager* status = self.get())
      if (IGameOverPopup* p = status->GameOverPopup()) p->GameOverAdIsDone();
  };
  if (!ads) {
    engine::Log::Warning("No advertising manager; the revive cannot be offered");
    reopen();
    return;
  }
  // The reward has to be reported before the video's end: `AfterRewardedAd` judges by
  // `_rewardGranted` and would otherwise reopen the popup.
  ads->ShowRewardedVdeoAdWithFailAction(
      [self] {
        if (GameStatusManager* status = self.get()) {
          status->_rewardGranted = true;
          status->Revive();
        }
      },
      [self] {
        if (GameStatusManager* status = self.get()) status->AfterRewardedAd();
      },
      reopen);
}

void GameStatusManager::AfterRewardedAd() {
  // The stored volumes are applied again whether or not the reward was given.
  UpdateVolume();
  // A video closed without its reward leaves the run in game over; the
  // popup comes back with retry and main menu so the player can go on.
  if (!_rewardGranted && IsGameOver) {
    if (IGameOverPopup* popup = GameOverPopup())
      popup->GameOverAdIsDone();
    else
      ToMainMenu();
    return;
  }
  DollManager* doll = _currentDoll.get();
  ::Velmo::BodyPartsManager* parts = doll ? doll->GetBodyPartsManager() : nullptr;
  // With a part being sewn, the selection goes to the sew button, this object's own `SewButton`
  // before the part manager's. Otherwise it goes to the pause button.
  if (parts && parts->GetDollPartGameplay()) {
    Select(SewButton ? SewButton.get() : parts->GetSewButton());
  } else {
    if (::Velmo::PauseButton* pause = PauseButton.get()) Select(pause->gameObject());
    engine::Log::Info("Pause button selected");
  }
}

// Undoes what `GameOver` and the jumpscare changed. It also clears a pause and resets the time
// scale, because the main menu can be reached from the pause popup. A revive passes true to bring
// back the lines already sewn; a retry and the main menu pass false.
void GameStatusManager::RestoreAfterGameOver(bool showStringLines) {
  IsGameOver = false;
  IsPaused = false;
  engine::Time::SetTimeScale(1);
  if (IJumpscares* jumpscares = Jumpscares()) {
    jumpscares->ShowDollPartButtons();
    jumpscares->HideJumpscareDoll();
  }
  if (::Velmo::GameplayUI* ui = GameplayUI.get()) ui->ShowGameplayUI();
  ShowSewingPieces(true, showStringLines);
}

// Continues the same run: merit points, difficulty and doll stay, and only the anger is cleared.
void GameStatusManager::Revive() {
  IGameOverPopup* popup = GameOverPopup();
  if (popup && popup->IsActive()) {
    engine::Log::Warning("Popup game over is still active");
    popup->Close();
  }
  RestoreAfterGameOver(true);
  if (IJumpscares* jumpscares = Jumpscares()) jumpscares->RestoreCamera();
  // Left full, the bar would end the run again at the very next mistake.
  if (::Velmo::AngryBar* bar = AngryBar.get()) bar->ResetBarAmount();
  if (::Velmo::GameDataManager* data = GameDataManager.get()) data->UpdateReviveCounter(1);
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = true;
  RequestReview();
}

// Only the button gives the revive back; `Retry` called directly leaves `HasRevived` alone.
void GameStatusManager::RetryButtonClicked() {
  HasRevived = false;
  Retry();
}

void GameStatusManager::ResetRunCounters() {
  ResetCamera();
  if (::Velmo::AngryBar* bar = AngryBar.get()) bar->ResetBarAmount();
  // Has to come before `UpdateDifficulty`, which computes the level from these points. With
  // thresholds 0, 3, 6, 11 and 16, a run that ended on 12 points was at level 3, and the other
  // order would start the next run there instead of at level 0.
  if (::Velmo::GamePointManager* points = GamePointManager.get()) points->ResetMeritPoint();
  if (::Velmo::GameDifficultyManager* difficulty = GameDifficultyManager.get())
    difficulty->UpdateDifficulty();
  if (::Velmo::GameDollsManager* dolls = GameDollsManager.get())
    dolls->SetHasObtainedNewDoll(false);
}

void GameStatusManager::Retry() {
  if (IGameOverPopup* popup = GameOverPopup()) {
    popup->DisableButtons();
    if (popup->IsActive()) popup->Close();
  }
  RestoreAfterGameOver(false);
  ResetRunCounters();
  if (::Velmo::GameDollsManager* dolls = GameDollsManager.get()) dolls->ActivateDollRetry();
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = true;
  SelectPauseButton();
  RequestReview();
}

void GameStatusManager::MainMenuButtonClicked() {
  HasRevived = false;
  ToMainMenu();
}

// The cleanup runs only when a run is being left. From any other screen this just changes the
// screen and selects the play button.
void GameStatusManager::ToMainMenu() {
  if (CurrentScreen == Screens::MainGame) {
    // Every way out of a run gives the next one its revive, the pause
    // popup's main menu as much as the game-over popup's.
    HasRevived = false;
    // A check still under way would open the game-over popup in the next run.
    if (IGameOverPopup* popup = GameOverPopup()) popup->StopConnectionCheck();
    RestoreAfterGameOver(false);
    ResetRunCounters();
    if (::Velmo::GameDollsManager* dolls = GameDollsManager.get()) dolls->DeactivateCurrentDoll();
    if (IJumpscares* jumpscares = Jumpscares()) jumpscares->ResetJumpscareImages();
    if (::Velmo::GameplayUI* ui = GameplayUI.get()) ui->ResetGameplayUIRotation();
    if (IGameOverPopup* popup = GameOverPopup(); popup && popup->IsActive()) popup->Close();
    // Shown on the way out of the first run after the ending was unlocked, until it is marked as
    // shown. While it is on screen, `MenuIsCovered` holds back the menu buttons below it.
    if (auto* story = GameStoryManager.get();
        story && story->GetEndingHasBeenUnlocked() && !story->GetEndingHasBeenShown())
      story->ShowEndingStory();
    if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = false;
  }
  // Comes after the cleanup, which depends on `CurrentScreen` still being the main game.
  ChangeScreen(Screens::MainMenu);
  SetPlayButtonSelected();
}

// The effect is given the caller, whose `SuccessEffectIsFinished` carries the sewing on.
void GameStatusManager::ShowSuccessEffect(::Velmo::BodyPartsManager* theCaller) {
  SewEffect* effect = SuccessEffect.get();
  if (!effect) {
    // No effect in the scene: the part goes on at once.
    if (theCaller) theCaller->SuccessEffectIsFinished();
    return;
  }
  effect->gameObject()->SetActive(true);
  effect->StartEffectAnim(theCaller);
}

// During the tutorial the pause button keeps its state, so ending a pause does not open the normal
// sew input; `IsPaused` is cleared either way.
void GameStatusManager::UnPause() {
  if (!TutorialActive())
    if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = true;
  IsPaused = false;
}

void GameStatusManager::PauseButtonClicked() {
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->PauseButtonClicked();
}

// Never takes the selection away from something in use: it gives up if a doll, story or clue popup
// is open, or if the selected object is still active.
void GameStatusManager::SelectPauseButton() {
  auto active = [](const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
  };
  if (active(PopupNewDollContent) || active(PopupBridgingStoryContent) || active(PopupClueContent))
    return;
  if (ScreenBase* screen = ScreenBase::GetInstance(); screen && screen->EventSystem) {
    engine::GameObject* selected = screen->EventSystem->currentSelectedGameObject();
    if (selected && selected->activeInHierarchy()) return;
  }
  if (::Velmo::PauseButton* pause = PauseButton.get()) Select(pause->gameObject());
}

// Selects the leftmost part button that is visible and holds a part. During the tutorial or a game
// over the selection is left alone.
void GameStatusManager::SelectOfferedPart() {
  if (TutorialActive() || IsGameOver) return;
  DollManager* doll = _currentDoll.get();
  ::Velmo::BodyPartsManager* parts = doll ? doll->GetBodyPartsManager() : nullptr;
  if (!parts) return;
  engine::Selectable* leftmost = nullptr;
  for (const auto& button : parts->DollPartButtonsRef) {
    engine::Selectable* control = button ? button->Button.get() : nullptr;
    if (!control || !control->gameObject()->activeInHierarchy() || !button->GetDollPart()) continue;
    // Compares world x, so of buttons at 2, -3 and 0 the one at -3 wins; on a tie the earlier one
    // in the list stays.
    if (!leftmost || control->transform()->position().x < leftmost->transform()->position().x)
      leftmost = control;
  }
  if (leftmost) Helper::SetSelectSelectable(leftmost);
}

void GameStatusManager::SetPlayButtonSelected() {
  Select(PlayButton.get());
}
void GameStatusManager::SetPreClosingStoryCloseButtonSelected() {
  Select(PreClosingStoryCloseButton.get());
}

// Stored volumes are percentages, so 80 becomes 0.8; without a data manager everything plays at
// full volume. The one effects setting drives both the one-shot and the SFX source.
void GameStatusManager::UpdateVolume() {
  Manager* hub = Manager::GetInstance();
  AudioManager* audio = hub ? hub->Audio.get() : nullptr;
  if (!audio) {
    engine::Log::Warning("Audio manager is null");
    return;
  }
  const float sfx = GameDataManager ? GameDataManager->GetSfxVolume() / 100.0f : 1.0f;
  const float bgm = GameDataManager ? GameDataManager->GetBgmVolume() / 100.0f : 1.0f;
  audio->SetVolume(Enum::AudioSource::OneShot, sfx);
  audio->SetVolume(Enum::AudioSource::SFX, sfx);
  audio->SetVolume(Enum::AudioSource::BGM, bgm);
}

// Decides how the game opens. A first launch shows the opening story, or the tutorial if there is
// no story. Later launches start the tutorial only while its stored status is 0, and otherwise do
// nothing.
void GameStatusManager::SetFirstTimePlayingAndTutorialStatus(bool firstTimePlayingStatus,
                                                             int tutorialStatus) {
  _firstTimePlaying = firstTimePlayingStatus;
  _tutorialStatus = tutorialStatus;
  if (auto* popup = PopupTutorial.get()) popup->SetTutorialStatus(tutorialStatus);
  if (!_firstTimePlaying) {
    // A run left during the tutorial teaches it again (the story was seen).
    if (tutorialStatus == 0) ShowTutorial();
    return;
  }
  auto* story = PopupOpeningStory.get();
  // Cleared before `ShowTutorial` can run, because that method stores the flag; set later, the
  // next launch would count as the first again.
  _firstTimePlaying = false;
  if (!story) {
    // No story to tell first: the tutorial begins at once.
    ShowTutorial();
    return;
  }
  story->Show();
}

// The flag is stored even when no tutorial manager is set.
void GameStatusManager::ShowTutorial() {
  if (auto* tutorial = GameTutorialManager.get()) tutorial->StartTutorial();
  if (::Velmo::GameDataManager* data = GameDataManager.get())
    data->UpdateFirstTimePlaying(_firstTimePlaying);
}

// Clears the anger and merit points gathered while learning, so that play goes on from zero.
void GameStatusManager::FinishTutorial() {
  ResetRunCounters();
  SelectPauseButton();
}

// Asks after every second game over: a counter of 1 or 3 returns, 2 or 4 goes on. Zero is even
// too, so it also asks before any game over has been counted or when there is no data manager.
void GameStatusManager::RequestReview() {
  const int counter = GameDataManager ? GameDataManager->GameOverCounter : 0;
  if (counter % 2 != 0) return;
  StartTask(ReviewTask());
}

// Works in two steps, first requesting the review info and then launching the flow with it. Each
// step waits until its callback has filled the matching member, and a failed request ends the task
// before the launch.
engine::Task GameStatusManager::ReviewTask() {
  // The answers land in members: the task stops with this object, and
  // nothing of the frame is captured by the callbacks.
  using engine::services::ReviewErrorCode;
  auto& review = engine::services::ServiceHub::Review();
  // Old answers must go first, or the waits below would end at once on them.
  _reviewRequest.reset();
  _reviewLaunch.reset();
  engine::Ref<GameStatusManager> self(this);
  review.RequestReviewFlow([self](const engine::services::ReviewRequestResult& r) {
    if (GameStatusManager* status = self.get()) status->_reviewRequest = r;
  });
  co_await engine::WaitUntil([this] { return _reviewRequest.has_value(); });
  if (_reviewRequest->Error != ReviewErrorCode::NoError) {
    engine::Log::Warning("Get review flow failed");
    _reviewRequest.reset();
    co_return;
  }
  engine::Log::Info("Get review flow success. Error code: {}",
                    engine::services::ReviewErrorCodeName(_reviewRequest->Error));
  // Copied out before the reset, which destroys the stored result.
  const engine::services::ReviewInfo info = _reviewRequest->Info;
  _reviewRequest.reset();
  review.LaunchReviewFlow(info, [self](ReviewErrorCode code) {
    if (GameStatusManager* status = self.get()) status->_reviewLaunch = code;
  });
  co_await engine::WaitUntil([this] { return _reviewLaunch.has_value(); });
  const ReviewErrorCode code = *_reviewLaunch;
  _reviewLaunch.reset();
  if (code != ReviewErrorCode::NoError)
    engine::Log::Warning("Launch review flow failed");
  else
    engine::Log::Info("Launch review success. Error code: {}",
                      engine::services::ReviewErrorCodeName(code));
}

// Puts the camera back to its rest framing from any state, be it a zoom, a shake or upside down.
// Whatever still moves it is stopped first, since it would overwrite the values set here.
void GameStatusManager::ResetCamera() {
  ::Velmo::CameraZoom* zoom = CameraZoom.get();
  if (zoom) {
    if (LerpFloat* sizer = zoom->GetLerpFloat()) sizer->AbortFloatLerp();
    if (LerpTransform* mover = zoom->GetLerpTransform()) mover->AbortMoveLerp();
    // Otherwise the next mover to finish, even one of a zoom-in, would be taken for the end of a
    // zoom-out.
    zoom->SetIsZoomingOut(false);
  }
  if (Camera2D* camera = Camera.get()) {
    camera->IsOn = true;
    camera->ChangeOrtoPublic();
  }
  // The zoom's object is preferred and `Camera2D`'s is the fallback; with neither, the position
  // and rotation stay as they are.
  engine::Transform* t = zoom ? zoom->transform() : (Camera ? Camera->transform() : nullptr);
  if (!t) return;
  // A shake left running would put the camera back where it began, later.
  if (auto* shake = t->gameObject()->GetComponent<CameraShake>()) shake->StopShake();
  t->SetLocalPosition({0, 0, -10});
  // Undoes `CameraZoom::RotateUpsideDown` when the run is left or retried after a jumpscare.
  if (const float z = t->localRotation(); z != 0) {
    engine::Log::Warning("Reset camera rotation. Z is {}", z);
    t->SetLocalEulerAngles({0, 0, 0});
  }
}

// The sew buttons, the game over and the part selection all act on this doll, so it must be
// updated whenever another doll takes its place.
void GameStatusManager::SetCurrentDoll(DollManager* doll) {
  _currentDoll = doll;
}
DollManager* GameStatusManager::GetCurrentDoll() const {
  return _currentDoll.get();
}
::Velmo::GameDataManager* GameStatusManager::GetGameDataManager() const {
  return GameDataManager.get();
}
::Velmo::ClueButton* GameStatusManager::GetClueButton() const {
  return ClueButton.get();
}
::Velmo::PauseButton* GameStatusManager::GetPauseButton() const {
  return PauseButton.get();
}

}  // namespace Velmo
