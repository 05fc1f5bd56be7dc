#include "game/gameplay/gameover/PopupGameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResult.h"
#include "engine/render/Text.h"
#include "engine/runtime/HttpSystem.h"
#include "game/ads/AdsManager.h"
#include "game/core/Const.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/gameover/CountdownTimer.h"

#include <memory>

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
  if (checkConnectionRoutine.IsRunning()) StopTask(checkConnectionRoutine);
  checkConnectionRoutine = StartTask(CheckConnection());
}

engine::Task PopupGameOver::CheckConnection() {
  // The answer and the timer race; whichever comes first decides, once.
  auto decided = std::make_shared<bool>(false);
  engine::Ref<PopupGameOver> self(this);
  auto noAdsPopup = [self] {
    if (AdsManager* ads = Ads()) {
      ads->HandleErrorPublic([self] {
        if (PopupGameOver* popup = self.get()) popup->GameOverAdIsDone();
      });
    } else if (PopupGameOver* popup = self.get()) {
      popup->GameOverAdIsDone();
    }
  };
  TimerIsDone = false;
  auto* http = engine::runtime::HttpSystem::Current();
  engine::net::RequestId& request = _request;
  request = {};
  if (http) {
    const std::string address =
        engine::Settings::Get().GetString(Const::KEY_CONNECTIVITY_CHECK_URL);
    request = http->client().Post(
        address, std::string(), {},
        [self, decided, noAdsPopup](const engine::net::HttpResult& result) {
          PopupGameOver* popup = self.get();
          if (!popup || *decided) return;
          *decided = true;
          popup->TimerIsDone = true;
          if (!result.Ok()) {
            engine::Log::Warning("Error: {}", result.Message);
            popup->DisableButtons();
            noAdsPopup();
            return;
          }
          engine::Log::Info("Load done? Result: {}", result.Body);
          auto onClose = [self] {
            PopupGameOver* p = self.get();
            if (!p) return;
            if (!p->HasRevived)
              engine::Log::Info("Revive button is selected");
            else
              engine::Log::Warning("Retry button is selected");
            p->GameOverAdIsDone();
          };
          if (AdsManager* ads = Ads())
            ads->ShowInterstitialAd(onClose);
          else
            onClose();
        },
        CONNECTION_TIMEOUT);
  } else {
    // Without a client nothing will answer; the timer decides.
    engine::Log::Warning("Error: no network client");
  }

  float elapsed = 0;
  while (!*decided) {
    co_await engine::NextFrame{};
    if (*decided) co_return;
    elapsed += engine::Time::deltaTime();
    engine::Log::Debug("Timer: {}", elapsed);
    if (elapsed >= CONNECTION_TIMEOUT) {
      engine::Log::Warning("Timer went over 10 seconds, show no ads popup");
      *decided = true;
      TimerIsDone = true;
      DisableButtons();
      if (http) http->client().Cancel(request);
      noAdsPopup();
      co_return;
    }
  }
}

void PopupGameOver::StopConnectionCheck() {
  if (!checkConnectionRoutine.IsRunning()) return;
  engine::Log::Info("The run was left; the connectivity check is dropped");
  StopTask(checkConnectionRoutine);
  checkConnectionRoutine = {};
  if (auto* http = engine::runtime::HttpSystem::Current()) http->client().Cancel(_request);
  _request = {};
  TimerIsDone = true;
}

void PopupGameOver::GameOverAdIsDone() {
  engine::Log::Warning("game over ad is done");
  GameStatusManager* status = GameStatus.get();
  if (status) status->UpdateVolume();
  // A late answer (an advertisement closed, a notice's button) for a run
  // that has already been left opens nothing over the next one.
  if (status && !status->GetGameOverStatus()) {
    engine::Log::Warning("No game over in progress; the game-over popup stays closed");
    return;
  }
  CopyHasRevived();
  EnableButtons();
  if (!_isActive) ActivatePopup();
  _isActive = true;
  if (HasRevived) {
    ReviveExpire();
    return;
  }
  ShowReviveButton();
  engine::Ref<PopupGameOver> self(this);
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
  _isActive = false;
  DisableButtons();
  DeactivatePopup();
}

}  // namespace Velmo
