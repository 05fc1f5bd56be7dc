/*
 * Declares the services' settings with their defaults and reads them back as checked values.
 * Numbers pass through one helper that reports an unreadable setting as NaN, which lets the
 * readers tell a bad value from a legitimate one and fall back with a warning. Flags and texts go
 * straight to the settings store. Nothing is cached here, so each call sees the current setting.
 */
#include "engine/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::services {
namespace {

// NaN marks "not a number at all", which GetDouble cannot tell from the fallback.
double ReadNumber(const char* key) {
  // Passing the caller's fallback here instead would hide the failure: with a fallback of 1.0, a
  // malformed setting would look just like a setting of 1.0.
  return Settings::Get().GetDouble(key, std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

void ServiceSettings::Define() {
  // Defaults are given as text. They are separate from the `fallback` arguments of the readers,
  // which apply when a setting holds an unusable value, so a changed default may need the callers
  // changed too.
  auto& s = Settings::Get();
  s.Define(ADS_READY_DELAY, "1.0", "seconds before a local advertisement is ready after a load");
  s.Define(ADS_FILL, "always", "whether local advertisements fill: always, never or random");
  s.Define(ADS_FILL_RATE, "0.5", "chance of a fill when ads.fill is random (0 to 1)");
  s.Define(ADS_RETRY_DELAY, "10.0", "seconds before a placement that got no fill loads again");
  s.Define(ADS_INTERSTITIAL_PLACEMENT, "Interstitial_Android", "interstitial placement id");
  s.Define(ADS_REWARDED_PLACEMENT, "Rewarded_Android", "rewarded video placement id");
  // With these lengths an interstitial can be closed during its last 2 seconds (5.0 less 3.0), and
  // a rewarded video from its first moment.
  s.Define(ADS_INTERSTITIAL_SECONDS, "5.0", "length of the local interstitial in seconds");
  s.Define(ADS_INTERSTITIAL_CLOSE_AFTER, "3.0", "seconds before an interstitial can be closed");
  s.Define(ADS_REWARDED_SECONDS, "10.0", "length of the local rewarded video in seconds");
  s.Define(ADS_REWARDED_CLOSE_AFTER, "0.0",
           "seconds before a rewarded video can be closed (closing early forfeits the reward)");
  s.Define(ADS_AUTO_CLOSE, "false", "close a local advertisement by itself when it has played out");
  s.Define(ADS_HOUSE_TITLE, "Grimsew", "title shown on the local house advertisement");
  s.Define(ACCOUNT_EMAIL, "player@localhost",
           "e-mail of the local game-services account; empty means the device has no account");
  s.Define(SIGN_IN_CANCEL, "false", "the player cancels the local game-services sign-in prompt");
  s.Define(GAME_SERVICES_FILE, "game_services.json",
           "file in the data directory that keeps local achievements and leaderboards");
  s.Define(REVIEW_AVAILABLE, "true", "the local review flow can be requested");
  s.Define(REVIEW_SHOW_DIALOG, "false", "the local review flow shows a small rating dialog");
  s.Define(ANALYTICS_PERSONAL_DATA_URL, "", "address of the analytics personal-data page");
  s.Define(ANALYTICS_INITIALIZE_ON_STARTUP, "false",
           "analytics starts at start-up without waiting for consent");
  s.Define(ANALYTICS_RECENT_EVENTS, "100",
           "how many recorded analytics events the local sink keeps");
  s.Define(PLATFORM_TV, "false",
           "television mode: the remote's direction keys, OK and Back drive the game");
  s.Define(PLATFORM_PLAY_SERVICES, "true", "platform game services are available");
}

double ServiceSettings::Seconds(const char* key, double fallback) {
  const double value = ReadNumber(key);
  // NaN and infinity fail the finite test and -2 fails the sign test, so all three end in the
  // fallback. Zero passes and means no wait. The fallback itself is returned unchecked, so callers
  // must pass a usable one.
  if (std::isfinite(value) && value >= 0) return value;
  Log::Warning("Setting {} is not a number of seconds; using {}", key, fallback);
  return fallback;
}

double ServiceSettings::Fraction(const char* key, double fallback) {
  const double value = ReadNumber(key);
  // This test has to come before the clamp, because clamping NaN gives NaN back.
  if (!std::isfinite(value)) {
    Log::Warning("Setting {} is not a number; using {}", key, fallback);
    return fallback;
  }
  // Out-of-range numbers are pulled in without a warning, unlike negative seconds: 1.7 becomes 1
  // and -0.2 becomes 0.
  return std::clamp(value, 0.0, 1.0);
}

// No check or warning of its own; what counts as true or malformed is up to the settings store.
bool ServiceSettings::Flag(const char* key, bool fallback) {
  return Settings::Get().GetBool(key, fallback);
}

std::string ServiceSettings::Text(const char* key) {
  return Settings::Get().GetString(key);
}

}  // namespace engine::services
