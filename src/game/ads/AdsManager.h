#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/services/IAds.h"

#include <atomic>
#include <functional>
#include <string>

namespace Velmo {

class WorkerManager;

/// Interstitial and rewarded video advertisements through the platform's
/// advertising service. One of the hub's managers (`Manager::Ads`).
///
/// A show request waits a bounded time for an advertisement that is not
/// ready yet, covers the screen with the hub's front loading overlay while it
/// waits and while the advertisement opens, silences the audio while it
/// plays and reports a missing advertisement with the "Ads/NoFill" popup.
/// The callers' actions run at most once per request.
///
/// Everything here runs on the main thread except the listener callbacks,
/// which the service raises on a thread of its own: they only log or enqueue
/// a job on the hub's worker, so audio, popups, the overlay and the callers'
/// actions are only ever touched on the main thread.
class AdsManager : public engine::Behaviour, public engine::services::IAdsListener {
 public:
  /// Whether the service shows test advertisements only; read at `Initialize`.
  static constexpr const char* KEY_ADS_TEST_MODE = "ads.test_mode";
  /// Consent is written under both of these categories, key "consent".
  static constexpr const char* CONSENT_CATEGORY_GDPR = "gdpr";
  static constexpr const char* CONSENT_CATEGORY_PRIVACY = "privacy";
  static constexpr const char* CONSENT_KEY = "consent";
  /// The phrase key of the popup that reports a missing advertisement.
  static constexpr const char* NO_FILL_PHRASE_KEY = "Ads/NoFill";
  /// How often a waiting request asks whether its placement is ready.
  static constexpr float POLL_SECONDS = 0.2f;

  /// How long a request waits for an advertisement that is not ready.
  float adWaitSeconds = 5.0f;

  /// With a game id: registers this manager as the service's listener and
  /// initializes the service. With an empty one advertising stays off.
  void Initialize();
  /// Sends the player's data-collection answer to the service (categories
  /// "gdpr" and "privacy", key "consent", "True" or "False"). Nothing without
  /// a game id.
  void SetConsent(bool isConsent);

  /// Shows an interstitial, waiting up to `adWaitSeconds` for one. `onClose`
  /// runs once after it closed, or at once when none became ready (no popup
  /// in that case).
  void ShowInterstitialAd(std::function<void()> onClose);
  /// Shows a rewarded video only if one is ready now; otherwise the no-ad
  /// popup, whose close runs `onClose`.
  void ShowRewardedVideoAd(std::function<void()> onReward, std::function<void()> onClose);
  /// Shows a rewarded video, waiting up to `adWaitSeconds` for one.
  /// `onReward` runs when it was watched to the end, then `onClose` when it
  /// closed; when none became ready, the no-ad popup, whose close runs
  /// `onFail`.
  void ShowRewardedVdeoAdWithFailAction(std::function<void()> onReward,
                                        std::function<void()> onClose,
                                        std::function<void()> onFail);
  /// The no-ad popup for callers that gave up before asking the service;
  /// its close runs `onFailed`.
  void HandleErrorPublic(std::function<void()> onFailed);

  /// Listener callbacks; called by the service on its own thread.
  void OnAdsReady(const std::string& placementId) override;
  void OnAdsError(const std::string& message) override;
  void OnAdsStart(const std::string& placementId) override;
  void OnAdsFinish(const std::string& placementId, engine::services::ShowResult result) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// What a waiting request shows and says.
  struct WaitPlan {
    std::string PlacementId;
    std::string Giving;
    std::string FailedAfter;
    std::string ReadyAfter;
    /// Rewarded: the no-ad popup with onFail on giving up; otherwise onClose at once.
    bool Rewarded = false;
  };

  engine::Task WaitForAd(WaitPlan plan, std::function<void()> onReward,
                         std::function<void()> onClose, std::function<void()> onFail);
  void ShowPlacement(const std::string& placementId);
  bool PlacementReady(const std::string& placementId) const;
  void RegisterListener();
  void HandleError(std::function<void()> onFailed);
  void SetFrontLoading(bool isActive);
  /// Hands `job` to the worker (any thread); dropped when there is none.
  void Enqueue(std::function<void()> job);

  std::function<void()> _onReward;
  std::function<void()> _onClose;

  /// Copied (never modified) by the service's thread to reach this manager
  /// again from the main thread.
  engine::Ref<AdsManager> _self;
  std::atomic<WorkerManager*> _worker{nullptr};
  bool _listening = false;
};

}  // namespace Velmo
