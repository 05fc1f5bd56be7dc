#pragma once

namespace Velmo {

/// The game's use of the platform's analytics service and its consent
/// switches.
struct AnalyticsData {
  /// Before the first scene: the service must not start by itself, so that
  /// nothing is collected before the player's answer has been applied. The
  /// start-up initialization is then held until consent is given.
  static void HoldUntilConsent();
  /// Consent lets the held initialization run; every collection switch
  /// (events, device statistics, performance reports) follows the answer.
  static void SetConsent(bool isConsent);
};

}  // namespace Velmo
