#pragma once

#include <functional>
#include <string>

namespace engine::services {

/// What the house advertisement shows.
struct HouseAdContent {
  std::string PlacementId;
  std::string Title;
  /// A rewarded video (closing early forfeits the reward) or an interstitial.
  bool Rewarded = false;
  bool TestMode = false;
  /// Total length of the countdown, seconds.
  double LengthSeconds = 0;
};

/// The moment-to-moment state of a house advertisement being shown.
struct HouseAdState {
  /// Seconds left on the countdown (0 once it has played out).
  double RemainingSeconds = 0;
  /// The close button may be pressed (and the back key closes it).
  bool CloseEnabled = false;
  /// The countdown has reached its end.
  bool PlayedOut = false;
};

/// Presents the local house advertisement. `LocalAds` drives it on the main
/// thread: one `Open`, `Refresh` at every poll while it is shown, one
/// `Close`. The view reports a press of its close button (or of the back
/// key) through `onClosePressed`; the advertisement decides whether that
/// closes it, so a view may report presses while the button is disabled.
class IHouseAdView {
 public:
  virtual ~IHouseAdView() = default;
  /// `onClosePressed` stays valid until `Close` returns.
  virtual void Open(const HouseAdContent& content, std::function<void()> onClosePressed) = 0;
  virtual void Refresh(const HouseAdState& state) = 0;
  virtual void Close() = 0;
};

}  // namespace engine::services
