/*
 * Carries the end of a run from the connectivity check, through the advertisement or the notice,
 * to the open popup, and switches its buttons between the revive form and the retry form. Show
 * starts the check, ConnectionDecided picks the path, and GameOverAdIsDone opens the popup and
 * starts the countdown that ends in ReviveExpire. The callbacks look the popup up through a Ref
 * when they run, so one that comes after the popup is gone does nothing.
 */
#include "game/gameplay/gameover/PopupGameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/gameover/CountdownTimer.h"

namespace Velmo {

namespace {

AdsManager* Ads() {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->Ads.get() : nullptr;
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void PopupGameOver::OnAwake() {
  RegisterCall("GameOverAdIsDone", [this] { GameOverAdIsDone(); });
}

void PopupGameOver::SetInfoText(const std::string& text) {
  if (engine::Text* info = InfoText.get()) info->SetText(text);
}

::Velmo::CountdownTimer* PopupGameOver::GetCountdownTimer() const {
  return CountdownTimer.get();
}

bool PopupGameOver::CopyHasRevived() {
  // The flow controller's flag wins when there is one; without it the popup's own value stands.
  if (GameStatusManager* status = GameStatus.get()) HasRevived = status->GetHasRevived();
  return HasRevived;
}

void PopupGameOver::SetButtonsInteractable(bool interactable) {
  for (const auto* button : {&ReviveButton, &RetryButton, &MainMenuButton})
    if (*button) (*button)->SetInteractable(interactable);
}
void PopupGameOver::EnableButtons() {
  SetButtonsInteractable(true);
}
void PopupGameOver::DisableButtons() {
  SetButtonsInteractable(false);
}

void PopupGameOver::Show() {
  EnableButtons();
  CopyHasRevived();
  TimerIsDone = false;
  engine::Ref<PopupGameOver> self(this);
  _connectivityCheck.Start(*this, [self](bool online) {
    if (PopupGameOver* popup = self.get()) popup->ConnectionDecided(online);
  });
}

void PopupGameOver::ConnectionDecided(bool online) {
  TimerIsDone = true;
  engine::Ref<PopupGameOver> self(this);
  AdsManager* ads = Ads();
  if (!online) {
    // Offline, the buttons stay disabled while the notice is up; GameOverAdIsDone enables them
    // again.
    DisableButtons();
    if (ads)
      ads->HandleErrorPublic([self] {
        if (PopupGameOver* popup = self.get()) popup->GameOverAdIsDone();
      });
    else
      GameOverAdIsDone();
    return;
  }
  auto onClose = [self] {
    PopupGameOver* popup = self.get();
    if (!popup) return;
    // Only the log line depends on the flag; both cases go on to GameOverAdIsDone.
    if (!popup->HasRevived)
      engine::Log::Info("Revive button is selected");
    else
      engine::Log::Warning("Retry button is selected");
    popup->GameOverAdIsDone();
  };
  if (ads)
    ads->ShowInterstitialAd(onClose);
  else
    onClose();
}

void PopupGameOver::StopConnectionCheck() {
  // Once the check has decided there is nothing left to stop here; a late answer from the
  // advertisement is turned away in GameOverAdIsDone instead.
  if (!_connectivityCheck.IsRunning()) return;
  engine::Log::Info("The run was left; the connectivity check is dropped");
  _connectivityCheck.Stop(*this);
  TimerIsDone = true;
}

void PopupGameOver::GameOverAdIsDone() {
  engine::Log::Warning("game over ad is done");
  GameStatusManager* status = GameStatus.get();
  // Done before the test below, so the volume is brought up to date even when the popup stays
  // closed.
  if (status) status->UpdateVolume();
  // A late answer (an advertisement closed, a notice's button) for a run
  // that has already been left opens nothing over the next one.
  if (status && !status->GetGameOverStatus()) {
    engine::Log::Warning("No game over in progress; the game-over popup stays closed");
    return;
  }
  CopyHasRevived();
  EnableButtons();
  // A second call while the popup is open does not activate it again, but still sets up the form
  // and the countdown.
  if (!_isActive) ActivatePopup();
  _isActive = true;
  if (HasRevived) {
    ReviveExpire();
    return;
  }
  ShowReviveButton();
  engine::Ref<PopupGameOver> self(this);
  // This static is shared by all popups of the class. StartCountdown takes its callback by value,
  // so a running countdown keeps its own copy if the static is replaced.
  OnCountdownEnd = [self] {
    if (PopupGameOver* popup = self.get()) popup->ReviveExpire();
  };
  if (::Velmo::CountdownTimer* timer = CountdownTimer.get())
    timer->StartCountdown(CountdownTime, OnCountdownEnd);
  else
    ReviveExpire();
}

void PopupGameOver::ShowReviveButton() {
  SetShown(ReviveButton, true);
  SetShown(RetryButton, false);
  SetShown(MainMenuButton, false);
  if (ReviveButton) Helper::SetSelectSelectable(ReviveButton.get());
}

void PopupGameOver::ReviveExpire() {
  // A countdown stopped half-way (the revive was pressed) must not show its
  // last second over the retry form when the popup comes back.
  if (::Velmo::CountdownTimer* timer = CountdownTimer.get()) {
    // When the countdown ends by itself the timer has already cleared its handle before calling
    // back, so only the hiding is left to do.
    if (timer->IsCounting()) timer->AbortCountdown();
    timer->gameObject()->SetActive(false);
  }
  SetShown(ReviveButton, false);
  SetShown(RetryButton, true);
  SetShown(MainMenuButton, true);
  // A popup still opening shows its buttons a moment later; only one that
  // is hidden (a countdown that ran on after it closed) selects nothing.
  if (!RetryButton || (!RetryButton->gameObject()->activeInHierarchy() && !_isActive)) {
    engine::Log::Warning("Timer should have stopped");
    return;
  }
  Helper::SetSelectSelectable(RetryButton.get());
}

void PopupGameOver::Close() {
  // Lets the next GameOverAdIsDone activate the popup again, and tells ReviveExpire that a hidden
  // retry button is not just one that is still opening.
  _isActive = false;
  DisableButtons();
  DeactivatePopup();
}

}  // namespace Velmo
