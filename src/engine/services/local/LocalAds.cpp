/*
 * Plays the part of an advertising network with a small state machine that moves only when Poll
 * adds seconds to _now. Initialize starts a load for each configured placement; Poll turns a
 * finished load into Ready or NoFill and later retries a NoFill. Show uses up a Ready placement
 * and fills _showing, which Poll then ages until a close press or the auto-close setting leads to
 * Finish, and Finish starts the next load. Outcomes go to listeners through Raise, which queues
 * them for the callback thread, so they may arrive after the call that caused them has returned.
 */
#include "engine/services/local/LocalAds.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/null/HeadlessHouseAdView.h"

#include <algorithm>
#include <cmath>

namespace engine::services {
namespace {

// Fallbacks passed along with the matching setting; times are in seconds and the fill rate is a
// fraction of 1.
constexpr double DEFAULT_READY_DELAY = 1.0;
constexpr double DEFAULT_RETRY_DELAY = 10.0;
constexpr double DEFAULT_FILL_RATE = 0.5;
constexpr double DEFAULT_INTERSTITIAL_SECONDS = 5.0;
constexpr double DEFAULT_INTERSTITIAL_CLOSE_AFTER = 3.0;
constexpr double DEFAULT_REWARDED_SECONDS = 10.0;
constexpr double DEFAULT_REWARDED_CLOSE_AFTER = 0.0;
// A game id is a short identifier; anything longer is a configuration mistake.
constexpr std::size_t MAX_GAME_ID_LENGTH = 64;

}  // namespace

LocalAds::LocalAds(std::unique_ptr<IHouseAdView> view) : _view(std::move(view)) {
  ServiceSettings::Define();
  if (!_view) _view = std::make_unique<HeadlessHouseAdView>();
}

// An advertisement cut off here raises no OnAdsFinish, because the view is closed without going
// through Finish. The flush delivers what is already queued, so listeners still registered can be
// called during destruction.
LocalAds::~LocalAds() {
  if (_showing) _view->Close();
  _callbacks.Flush();
}

// The listener list is read at delivery, not when the report is queued. The lock is held
// throughout the calls and is recursive, so a listener may add or remove listeners from inside its
// callback; the snapshot keeps the loop valid when it does. A listener added during a report first
// hears the next one.
template <class F>
void LocalAds::Raise(F&& call) {
  _callbacks.Post([this, call = std::forward<F>(call)] {
    std::lock_guard<std::recursive_mutex> lock(_listenerMutex);
    const std::vector<IAdsListener*> snapshot = _listeners;
    for (IAdsListener* listener : snapshot) {
      // A listener removed by an earlier one during this very report is not called.
      if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
        call(*listener);
    }
  });
}

// A refused id leaves _initialized false, so a later call with a good id still works; after a
// success further calls change nothing.
void LocalAds::Initialize(const std::string& gameId, bool testMode) {
  if (_initialized) {
    Log::Debug("Ads already initialized; ignoring another initialization");
    return;
  }
  // Accepts visible ASCII only, so "game 1" fails on its space. Bytes from 0x80 up fail whether
  // char is signed (negative, below the space) or unsigned (above 0x7E).
  const bool printable =
      std::all_of(gameId.begin(), gameId.end(), [](char c) { return c > ' ' && c < 0x7F; });
  if (gameId.empty() || gameId.size() > MAX_GAME_ID_LENGTH || !printable) {
    Log::Warning("Ads initialization failed: the game id is empty or malformed");
    Raise([](IAdsListener& l) { l.OnAdsError("Initialization failed: invalid game id"); });
    return;
  }
  _initialized = true;
  _testMode = testMode;
  _placements.clear();
  _placements[ServiceSettings::Text(ServiceSettings::ADS_INTERSTITIAL_PLACEMENT)].Rewarded = false;
  // If both settings name the same id, the map holds one entry and it is rewarded, because this
  // assignment runs last.
  _placements[ServiceSettings::Text(ServiceSettings::ADS_REWARDED_PLACEMENT)].Rewarded = true;
  for (auto& [id, placement] : _placements) StartLoad(placement);
  Log::Info("Local ads initialized (game id {}, test mode {})", gameId, testMode ? "on" : "off");
}

// While an advertisement shows, the answer is false for every placement, matching the refusal in
// Show.
bool LocalAds::IsReady(const std::string& placementId) const {
  if (!_initialized || _showing) return false;
  const auto it = _placements.find(placementId);
  return it != _placements.end() && it->second.State == LoadState::Ready;
}

// Until is a point on the _now clock: a load started at 12.0 with a delay of 1.0 ends at the first
// Poll that brings _now to 13.0 or more.
void LocalAds::StartLoad(Placement& placement) {
  placement.State = LoadState::Loading;
  placement.Until =
      _now + ServiceSettings::Seconds(ServiceSettings::ADS_READY_DELAY, DEFAULT_READY_DELAY);
}

bool LocalAds::DrawFill() const {
  const std::string fill = ServiceSettings::Text(ServiceSettings::ADS_FILL);
  if (fill == "always") return true;
  if (fill == "never") return false;
  if (fill == "random") {
    // The comparison is strict: at a rate of 0.25 a draw of 0.2 fills and a draw of 0.25 does not.
    const double rate =
        ServiceSettings::Fraction(ServiceSettings::ADS_FILL_RATE, DEFAULT_FILL_RATE);
    // The draw can be exactly 1, so a certain fill must not depend on it.
    return rate >= 1.0 || Random::Value() < rate;
  }
  Log::Warning("Setting {} is \"{}\", not always, never or random; filling",
               ServiceSettings::ADS_FILL, fill);
  return true;
}

void LocalAds::Show(const std::string& placementId) {
  if (!_initialized) return Fail(placementId, "Show failed: ads are not initialized");
  const auto it = _placements.find(placementId);
  if (it == _placements.end())
    return Fail(placementId, "Show failed: unknown placement " + placementId);
  // Tested before the load state, since another placement may well be Ready and would otherwise
  // replace the running advertisement.
  if (_showing) return Fail(placementId, "Show failed: another advertisement is showing");
  if (it->second.State != LoadState::Ready)
    return Fail(placementId, "Show failed: placement " + placementId + " is not ready");

  // The times are copied here, so changing the settings does not alter an advertisement already on
  // screen.
  Showing showing;
  showing.PlacementId = placementId;
  showing.Rewarded = it->second.Rewarded;
  if (showing.Rewarded) {
    showing.Length =
        ServiceSettings::Seconds(ServiceSettings::ADS_REWARDED_SECONDS, DEFAULT_REWARDED_SECONDS);
    showing.CloseAfter = ServiceSettings::Seconds(ServiceSettings::ADS_REWARDED_CLOSE_AFTER,
                                                  DEFAULT_REWARDED_CLOSE_AFTER);
  } else {
    showing.Length = ServiceSettings::Seconds(ServiceSettings::ADS_INTERSTITIAL_SECONDS,
                                              DEFAULT_INTERSTITIAL_SECONDS);
    showing.CloseAfter = ServiceSettings::Seconds(ServiceSettings::ADS_INTERSTITIAL_CLOSE_AFTER,
                                                  DEFAULT_INTERSTITIAL_CLOSE_AFTER);
  }
  // Closing can never be held back beyond the end of the countdown.
  showing.CloseAfter = std::min(showing.CloseAfter, showing.Length);
  // The advertisement is used up; the next one loads once this one is gone.
  it->second.State = LoadState::Loading;
  // No load ends on this 0: Poll skips loads while _showing is set, and Finish sets a real
  // deadline through StartLoad.
  it->second.Until = 0;
  _showing = showing;

  HouseAdContent content;
  content.PlacementId = placementId;
  content.Title = ServiceSettings::Text(ServiceSettings::ADS_HOUSE_TITLE);
  content.Rewarded = showing.Rewarded;
  content.TestMode = _testMode;
  content.LengthSeconds = showing.Length;
  Log::Info("Showing local advertisement for {}", placementId);
  _view->Open(content, [this] { PressClose(); });
  _view->Refresh(StateOf(*_showing));
  Raise([placementId](IAdsListener& l) { l.OnAdsStart(placementId); });
}

// Both calls travel in one report, so a refused Show also ends in OnAdsFinish and each listener
// gets the error just before it.
void LocalAds::Fail(const std::string& placementId, const std::string& message) {
  Log::Warning("{}", message);
  Raise([placementId, message](IAdsListener& l) {
    l.OnAdsError(message);
    l.OnAdsFinish(placementId, ShowResult::Failed);
  });
}

// CloseAfter is capped at Length in Show, so PlayedOut implies CloseEnabled.
HouseAdState LocalAds::StateOf(const Showing& showing) const {
  HouseAdState state;
  state.RemainingSeconds = std::max(0.0, showing.Length - showing.Elapsed);
  state.PlayedOut = showing.Elapsed >= showing.Length;
  state.CloseEnabled = showing.Elapsed >= showing.CloseAfter;
  return state;
}

bool LocalAds::PressClose() {
  if (!_showing) return false;
  const HouseAdState state = StateOf(*_showing);
  if (!state.CloseEnabled) return false;
  // With a length of 5 and a close delay of 3, a press at 2 seconds is ignored, at 4 it skips, and
  // from 5 on it finishes.
  Finish(state.PlayedOut ? ShowResult::Finished : ShowResult::Skipped);
  return true;
}

// Needs _showing to be set. The id is copied first because the reset destroys it, and the reset
// precedes Close so that a press arriving while the view closes finds nothing to close.
void LocalAds::Finish(ShowResult result) {
  const std::string placementId = _showing->PlacementId;
  _showing.reset();
  _view->Close();
  auto it = _placements.find(placementId);
  if (it != _placements.end()) StartLoad(it->second);
  Log::Info("Local advertisement for {} closed: {}", placementId, ShowResultName(result));
  Raise([placementId, result](IAdsListener& l) { l.OnAdsFinish(placementId, result); });
}

void LocalAds::Poll(double realSeconds) {
  // A NaN would stick in _now and make every deadline test below count as passed; a negative step
  // would turn the clock back.
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  _now += realSeconds;

  if (_showing) {
    _showing->Elapsed += realSeconds;
    const HouseAdState state = StateOf(*_showing);
    _view->Refresh(state);
    if (state.PlayedOut && ServiceSettings::Flag(ServiceSettings::ADS_AUTO_CLOSE, false))
      Finish(ShowResult::Finished);
  }

  // Loads only run while nothing is on screen, as with a real SDK's single player.
  if (_showing) return;
  for (auto& [id, placement] : _placements) {
    // _now keeps running during an advertisement, so a load that came due meanwhile is settled on
    // the first pass with nothing showing.
    if (placement.State == LoadState::Ready || _now < placement.Until) continue;
    // The end of the wait only starts a new load. With the defaults, a miss at 20 waits until 30
    // and draws again at 31 at the earliest.
    if (placement.State == LoadState::NoFill) {
      StartLoad(placement);
      continue;
    }
    if (DrawFill()) {
      placement.State = LoadState::Ready;
      Log::Debug("Local advertisement ready for {}", id);
      // The id is copied into the closure because the report runs later, on another thread.
      Raise([id = id](IAdsListener& l) { l.OnAdsReady(id); });
    } else {
      placement.State = LoadState::NoFill;
      placement.Until =
          _now + ServiceSettings::Seconds(ServiceSettings::ADS_RETRY_DELAY, DEFAULT_RETRY_DELAY);
      Log::Debug("No local advertisement for {}", id);
      Raise([id = id](IAdsListener& l) { l.OnAdsError("No fill for placement " + id); });
    }
  }
}

void LocalAds::AddListener(IAdsListener* listener) {
  if (!listener) return;
  std::lock_guard<std::recursive_mutex> lock(_listenerMutex);
  if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
    _listeners.push_back(listener);
}

// When called from outside a callback, this returns with no report running, and later reports no
// longer find the listener, so its owner may then destroy it.
void LocalAds::RemoveListener(IAdsListener* listener) {
  // Taking the lock waits out a callback that is running on the callback thread.
  std::lock_guard<std::recursive_mutex> lock(_listenerMutex);
  _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

void LocalAds::SetMetaData(const MetaData& metaData) {
  if (metaData.category().empty()) {
    Log::Warning("Ads metadata without a category ignored");
    return;
  }
  // Values merge into the category: a key sent again is overwritten, and keys absent from this
  // call keep their earlier value.
  auto& category = _metaData[metaData.category()];
  for (const auto& [key, value] : metaData.values()) {
    category[key] = value;
    Log::Debug("Ads metadata {}.{} = {}", metaData.category(), key, value);
  }
}

// A key stored with an empty value gives an empty string, while an unknown category or key gives
// nullopt.
std::optional<std::string> LocalAds::MetaDataValue(const std::string& category,
                                                   const std::string& key) const {
  const auto c = _metaData.find(category);
  if (c == _metaData.end()) return std::nullopt;
  const auto v = c->second.find(key);
  if (v == c->second.end()) return std::nullopt;
  return v->second;
}

}  // namespace engine::services
