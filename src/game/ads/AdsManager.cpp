/*
 * Shows an advertisement at once or polls for one in a task, then handles the outcome through jobs
 * queued by the listener callbacks. The current request's reward and close actions sit in two
 * shared fields, filled just before the show call and read by the jobs from OnAdsFinish. The start
 * job mutes the audio and lowers the overlay, while the finish job restores the volumes and runs
 * the close action. The worker pointer is stored before the listener is added and cleared only
 * after it is removed, so callbacks have it for as long as they can arrive.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/ServiceHub.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/core/Util.h"
#include "game/core/WorkerManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupInfo.h"

#include <fmt/format.h>

#include <utility>

namespace Velmo {
namespace {

using engine::services::ShowResult;

// These words go into the consent records as well as the log, so changing them changes what the
// service receives.
const char* BoolText(bool value) {
  return value ? "True" : "False";
}

// Seconds as the game has always printed them: at most seven significant
// digits, so eleven polls of 0.2 read "2.2", not the float's last bits.
std::string SecondsText(float seconds) {
  return fmt::format("{:.7g}", seconds);
}

Manager* Hub() {
  return Manager::GetInstance();
}

}  // namespace

void AdsManager::Awake() {
  // Callbacks copy this reference into their jobs and test it there, so a job that runs after the
  // manager is gone does nothing.
  _self = engine::Ref<AdsManager>(this);
  engine::Settings::Get().Define(KEY_ADS_TEST_MODE, "false",
                                 "the advertising service shows test advertisements only");
}

void AdsManager::OnDestroy() {
  // After this no callback is running or will run, so nothing reaches the
  // worker (which may be going away with the hub) any more.
  if (_listening) engine::services::Ads().RemoveListener(this);
  _listening = false;
  _worker.store(nullptr);
}

void AdsManager::RegisterListener() {
  WorkerManager* worker = nullptr;
  if (Manager* hub = Hub()) worker = hub->Worker.get();
  if (!worker) worker = WorkerManager::Worker();
  if (!worker)
    engine::Log::Warning("No worker to hand the advertising reports to; they will be dropped");
  // Stored before AddListener, so a report raised straight after registering already finds the
  // worker.
  _worker.store(worker);
  engine::services::Ads().AddListener(this);
  _listening = true;
}

void AdsManager::Initialize() {
  const std::string gameId = Const::ADS_GAME_ID();
  // Leaving before RegisterListener keeps _listening false, so OnDestroy has no listener to
  // remove.
  if (gameId.empty()) return;
  RegisterListener();
  engine::services::Ads().Initialize(gameId,
                                     engine::Settings::Get().GetBool(KEY_ADS_TEST_MODE, false));
}

void AdsManager::SetConsent(bool isConsent) {
  if (Const::ADS_GAME_ID().empty()) return;
  auto& ads = engine::services::Ads();
  engine::services::MetaData gdpr(CONSENT_CATEGORY_GDPR);
  gdpr.Set(CONSENT_KEY, BoolText(isConsent));
  ads.SetMetaData(gdpr);
  engine::services::MetaData privacy(CONSENT_CATEGORY_PRIVACY);
  privacy.Set(CONSENT_KEY, BoolText(isConsent));
  ads.SetMetaData(privacy);
}

bool AdsManager::PlacementReady(const std::string& placementId) const {
  // Without a game id advertising is off: nothing ever becomes ready.
  return !Const::ADS_GAME_ID().empty() && engine::services::Ads().IsReady(placementId);
}

void AdsManager::ShowPlacement(const std::string& placementId) {
  // Raised before the call and lowered by the start report's job. The finish job lowers it as
  // well, so a failure reported without a start still uncovers the screen.
  SetFrontLoading(true);
  engine::services::Ads().Show(placementId);
}

void AdsManager::ShowInterstitialAd(std::function<void()> onClose) {
  const std::string placement(Const::ADS_INTERSTITIAL);
  if (PlacementReady(placement)) {
    // A skipped rewarded video leaves its reward behind; an interstitial
    // watched to the end must not hand it out.
    _onReward = nullptr;
    _onClose = std::move(onClose);
    ShowPlacement(placement);
    return;
  }
  engine::Log::Warning("INTERSTITIAL AD FAIL?");
  engine::Log::Warning("Interstitial advertisement ready status: {}",
                       BoolText(PlacementReady(placement)));
  engine::Log::Warning("Advertisement initialize status: {}",
                       BoolText(engine::services::Ads().IsInitialized()));
  WaitPlan plan;
  plan.PlacementId = placement;
  plan.Giving = "Giving interstitial ad {} seconds to get ready";
  plan.FailedAfter = "Interstitial ad failed to get ready after {} seconds";
  plan.ReadyAfter = "Interstitial ad is now ready after {} seconds";
  plan.Rewarded = false;
  // The close action travels inside the task and reaches _onClose only once the advertisement is
  // ready, so waiting does not disturb the actions of a show already in progress.
  StartTask(WaitForAd(std::move(plan), nullptr, std::move(onClose), nullptr));
}

// onFail belongs to the waiting path alone. If the video is ready but then fails to show,
// OnAdsFinish opens the popup without an action and afterwards runs onClose.
void AdsManager::ShowRewardedVdeoAdWithFailAction(std::function<void()> onReward,
                                                  std::function<void()> onClose,
                                                  std::function<void()> onFail) {
  const std::string placement(Const::ADS_REWARDED_VIDEO);
  if (PlacementReady(placement)) {
    _onReward = std::move(onReward);
    _onClose = std::move(onClose);
    ShowPlacement(placement);
    return;
  }
  engine::Log::Warning("VIDEO AD FAIL?");
  engine::Log::Warning("Video advertisement ready status: {}", BoolText(PlacementReady(placement)));
  engine::Log::Warning("Advertisement initialize status: {}",
                       BoolText(engine::services::Ads().IsInitialized()));
  WaitPlan plan;
  plan.PlacementId = placement;
  plan.Giving = "Giving rewarded video ad {} seconds to get ready";
  plan.FailedAfter = "Rewarded video ad failed to get ready after {} seconds";
  plan.ReadyAfter = "Rewarded video ad is now ready after {} seconds";
  plan.Rewarded = true;
  StartTask(WaitForAd(std::move(plan), std::move(onReward), std::move(onClose), std::move(onFail)));
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onReward,
                                     std::function<void()> onClose) {
  const std::string placement(Const::ADS_REWARDED_VIDEO);
  if (!PlacementReady(placement)) {
    HandleError(std::move(onClose));
    return;
  }
  _onReward = std::move(onReward);
  _onClose = std::move(onClose);
  ShowPlacement(placement);
}

// The plan and the actions are taken by value because the task outlives the call that starts it;
// references to the caller's objects could dangle after the first wait.
engine::Task AdsManager::WaitForAd(WaitPlan plan, std::function<void()> onReward,
                                   std::function<void()> onClose, std::function<void()> onFail) {
  // The message is picked at run time, so fmt::runtime is needed to pass it where a compile-time
  // format string is expected.
  engine::Log::Info(fmt::runtime(plan.Giving), SecondsText(adWaitSeconds));
  auto& ads = engine::services::Ads();
  const std::string gameId = Const::ADS_GAME_ID();
  if (!ads.IsInitialized() && !gameId.empty()) {
    // Initialized here for the first time: the start and finish reports
    // must still reach the worker, or the overlay would never come down.
    RegisterListener();
    ads.Initialize(gameId, engine::Settings::Get().GetBool(KEY_ADS_TEST_MODE, false));
  }
  // Covers the screen for the whole wait. Giving up lowers it below; success leaves it up for
  // ShowPlacement.
  SetFrontLoading(true);

  // Summed in 32-bit floats as the game always has: 25 steps of 0.2 fall
  // just short of 5, so it gives up on the 26th poll.
  float waited = 0.0f;
  while (!PlacementReady(plan.PlacementId)) {
    co_await engine::WaitForSeconds(POLL_SECONDS);
    waited += POLL_SECONDS;
    // Readiness is asked once more at the time limit, so an advertisement that arrives during the
    // last pause is still shown: the loop condition then ends the wait.
    if (waited >= adWaitSeconds && !PlacementReady(plan.PlacementId)) {
      engine::Log::Info(fmt::runtime(plan.FailedAfter), SecondsText(adWaitSeconds));
      SetFrontLoading(false);
      if (plan.Rewarded) {
        HandleError(std::move(onFail));
      } else {
        Util::ExecuteCallback(onClose);
      }
      co_return;
    }
  }

  engine::Log::Info(fmt::runtime(plan.ReadyAfter), SecondsText(waited));
  // An interstitial drops a reward left behind, as above.
  _onReward = plan.Rewarded ? std::move(onReward) : nullptr;
  _onClose = std::move(onClose);
  ShowPlacement(plan.PlacementId);
}

void AdsManager::HandleErrorPublic(std::function<void()> onFailed) {
  HandleError(std::move(onFailed));
}

void AdsManager::HandleError(std::function<void()> onFailed) {
  Manager* hub = Hub();
  PopupInfo* popup = hub && hub->Popup ? hub->Popup->Info() : nullptr;
  if (popup) {
    popup->SetPhraseKey(NO_FILL_PHRASE_KEY)->SetButtonListener(std::move(onFailed))->Show();
  } else {
    // Without the popup the player could never close it, so the caller
    // would wait for ever: carry on at once.
    engine::Log::Warning("The no-advertisement popup is not available; carrying on without it");
    Util::ExecuteCallback(onFailed);
  }
  // Reached with or without the popup, so neither path leaves the overlay covering the screen.
  SetFrontLoading(false);
}

void AdsManager::SetFrontLoading(bool isActive) {
  Manager* hub = Hub();
  if (hub && hub->FrontLoading) hub->FrontLoading->SetActive(isActive);
}

void AdsManager::Enqueue(std::function<void()> job) {
  // Loaded once, so the test and the call use the same pointer even if another thread clears the
  // field in between.
  if (WorkerManager* worker = _worker.load()) worker->AddJob(std::move(job));
}

void AdsManager::OnAdsReady(const std::string& placementId) {
  // Nothing is stored here, because waiting requests ask PlacementReady themselves.
  engine::Log::Info("{} ADS READY.", placementId);
}

void AdsManager::OnAdsError(const std::string& message) {
  engine::Log::Warning("[ADS] There is Error. Message : {}", message);
}

void AdsManager::OnAdsStart(const std::string&) {
  Enqueue([self = _self] {
    if (!self) return;
    Manager* hub = Hub();
    if (hub && hub->Audio) hub->Audio->Mute();
    self->SetFrontLoading(false);
  });
}

// The outcome is queued before the closing job. Finished queues the reward and then the close,
// Failed queues the popup and then the close, and other results queue the close alone. The action
// fields are read inside the jobs, so the service's thread does not touch them.
void AdsManager::OnAdsFinish(const std::string&, ShowResult result) {
  if (result == ShowResult::Failed) {
    Enqueue([self = _self] {
      if (self) self->HandleError(nullptr);
    });
  }
  if (result == ShowResult::Finished) {
    Enqueue([self = _self] {
      if (self) Util::ExecuteCallback(self->_onReward);
    });
  }
  Enqueue([self = _self] {
    if (!self) return;
    Manager* hub = Hub();
    // Volumes come back before the close action runs, so sounds it starts are not played on muted
    // channels.
    if (hub && hub->Audio) hub->Audio->SyncVolume();
    Util::ExecuteCallback(self->_onClose);
    self->SetFrontLoading(false);
  });
}

}  // namespace Velmo
