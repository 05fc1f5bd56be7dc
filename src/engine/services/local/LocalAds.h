#pragma once

#include "engine/services/CallbackThread.h"
#include "engine/services/IAds.h"
#include "engine/services/IPolledService.h"
#include "engine/services/local/IHouseAdView.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

/// The advertising service on desktop: a house advertisement of our own.
///
/// Placements are loaded after initialization and again after every show;
/// a load takes "ads.ready_delay" seconds of real time and then fills or not
/// according to "ads.fill" ("always", "never", or "random" with chance
/// "ads.fill_rate"); a placement without a fill loads again after
/// "ads.retry_delay". The interstitial and rewarded placement ids are
/// "ads.interstitial_placement" and "ads.rewarded_placement".
///
/// A shown advertisement is full-screen with a title, a countdown
/// ("ads.*_seconds") and a close button that is enabled after
/// "ads.*_close_after" seconds. Closing it once the countdown has ended
/// finishes it (`Finished`); closing it earlier skips it (`Skipped`).
///
/// Listener callbacks run on a thread of this object's own. Time moves only
/// through `Poll` (the service hub calls it every frame). Main thread only,
/// apart from the listener callbacks.
class LocalAds final : public IAds, public IPolledService {
 public:
  /// With no view the advertisement is headless.
  explicit LocalAds(std::unique_ptr<IHouseAdView> view = nullptr);
  ~LocalAds() override;
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return _initialized; }
  bool IsReady(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;
  void AddListener(IAdsListener* listener) override;
  void RemoveListener(IAdsListener* listener) override;
  void SetMetaData(const MetaData& metaData) override;

  void Poll(double realSeconds) override;

  /// The committed metadata value of `category`.`key`, if any.
  std::optional<std::string> MetaDataValue(const std::string& category,
                                           const std::string& key) const;
  bool IsTestMode() const { return _testMode; }
  /// Whether an advertisement is on screen.
  bool IsShowing() const { return _showing.has_value(); }
  /// Stands for a press of the shown advertisement's close button; ignored
  /// while the button is disabled. Returns whether the advertisement closed.
  bool PressClose();
  /// Blocks until every callback raised so far has reached the listeners.
  void FlushCallbacks() { _callbacks.Flush(); }
  /// The thread the listener callbacks run on.
  std::thread::id CallbackThreadId() const { return _callbacks.Id(); }

 private:
  enum class LoadState { Loading, Ready, NoFill };
  struct Placement {
    bool Rewarded = false;
    LoadState State = LoadState::Loading;
    /// When the current load (or the wait before the next one) ends.
    double Until = 0;
  };
  struct Showing {
    std::string PlacementId;
    bool Rewarded = false;
    double Elapsed = 0;
    double Length = 0;
    double CloseAfter = 0;
  };

  void StartLoad(Placement& placement);
  bool DrawFill() const;
  HouseAdState StateOf(const Showing& showing) const;
  void Finish(ShowResult result);
  void Fail(const std::string& placementId, const std::string& message);

  // Listener delivery, always through the callback thread.
  template <class F>
  void Raise(F&& call);

  std::unique_ptr<IHouseAdView> _view;
  std::map<std::string, Placement> _placements;
  std::map<std::string, std::map<std::string, std::string>> _metaData;
  std::optional<Showing> _showing;
  double _now = 0;
  bool _initialized = false;
  bool _testMode = false;

  std::recursive_mutex _listenerMutex;
  std::vector<IAdsListener*> _listeners;
  // Declared last: destroyed first, so queued callbacks run while the
  // listener list still exists.
  CallbackThread _callbacks;
};

}  // namespace engine::services
