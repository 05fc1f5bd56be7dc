#pragma once

#include <string>

namespace engine::services {

/// The keys of every configurable value of the platform services, and typed
/// readers that never hand a nonsensical value to the logic. Values are read
/// at the moment they are used, so a changed setting takes effect at once.
class ServiceSettings {
 public:
  // Advertising (the local implementation's stand-in for the ads dashboard).
  static constexpr const char* ADS_READY_DELAY = "ads.ready_delay";
  static constexpr const char* ADS_FILL = "ads.fill";
  static constexpr const char* ADS_FILL_RATE = "ads.fill_rate";
  static constexpr const char* ADS_RETRY_DELAY = "ads.retry_delay";
  static constexpr const char* ADS_INTERSTITIAL_PLACEMENT = "ads.interstitial_placement";
  static constexpr const char* ADS_REWARDED_PLACEMENT = "ads.rewarded_placement";
  static constexpr const char* ADS_INTERSTITIAL_SECONDS = "ads.interstitial_seconds";
  static constexpr const char* ADS_INTERSTITIAL_CLOSE_AFTER = "ads.interstitial_close_after";
  static constexpr const char* ADS_REWARDED_SECONDS = "ads.rewarded_seconds";
  static constexpr const char* ADS_REWARDED_CLOSE_AFTER = "ads.rewarded_close_after";
  static constexpr const char* ADS_AUTO_CLOSE = "ads.auto_close";
  static constexpr const char* ADS_HOUSE_TITLE = "ads.house_title";

  // Game services.
  static constexpr const char* ACCOUNT_EMAIL = "services.account_email";
  static constexpr const char* SIGN_IN_CANCEL = "services.sign_in_cancel";
  static constexpr const char* GAME_SERVICES_FILE = "services.game_services_file";

  // Review flow.
  static constexpr const char* REVIEW_AVAILABLE = "review.available";
  static constexpr const char* REVIEW_SHOW_DIALOG = "review.show_dialog";

  // Analytics.
  static constexpr const char* ANALYTICS_PERSONAL_DATA_URL = "analytics.personal_data_url";
  static constexpr const char* ANALYTICS_INITIALIZE_ON_STARTUP = "analytics.initialize_on_startup";
  static constexpr const char* ANALYTICS_RECENT_EVENTS = "analytics.recent_events";

  // System services.
  static constexpr const char* PLATFORM_TV = "platform.tv";
  static constexpr const char* PLATFORM_PLAY_SERVICES = "platform.play_services";

  /// Declares every key above with its default. Idempotent and thread-safe;
  /// every local service calls it on construction.
  static void Define();

  /// A non-negative, finite number of seconds; `fallback` (with a warning)
  /// when the setting is malformed, negative or not finite.
  static double Seconds(const char* key, double fallback);
  /// A finite number clamped to [0, 1]; `fallback` when malformed.
  static double Fraction(const char* key, double fallback);
  static bool Flag(const char* key, bool fallback);
  static std::string Text(const char* key);
};

}  // namespace engine::services
