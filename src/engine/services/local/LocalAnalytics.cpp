/*
 * Checks analytics events and performance samples, applies the consent switches and keeps the
 * accepted records in a bounded in-memory queue. Both record methods take the same path:
 * validation, then Gate, then Keep. Nothing is accepted until Initialize or ResumeInitialization
 * has run, and each kind of record also needs its own switch on.
 */
#include "engine/services/local/LocalAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/WebAddress.h"

#include <algorithm>
#include <cmath>

namespace engine::services {
namespace {

constexpr int DEFAULT_RECENT_EVENTS = 100;

// Plain ASCII ranges keep the result independent of the locale: "level.3-boss" passes, "level 3"
// does not.
bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= LocalAnalytics::MAX_NAME_LENGTH &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
         });
}

// An empty value is fine, and the limit counts bytes. Without the cast, bytes of UTF-8 text would
// be negative where char is signed and be refused as control characters.
bool ValidValue(const std::string& value) {
  return value.size() <= LocalAnalytics::MAX_VALUE_LENGTH &&
         std::none_of(value.begin(), value.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

LocalAnalytics::LocalAnalytics() {
  ServiceSettings::Define();
  _initializeOnStartup =
      ServiceSettings::Flag(ServiceSettings::ANALYTICS_INITIALIZE_ON_STARTUP, false);
}

// Only a later Initialize reads this; it neither starts analytics nor undoes a start.
void LocalAnalytics::SetInitializeOnStartup(bool initializeOnStartup) {
  _initializeOnStartup = initializeOnStartup;
}

// A held call changes nothing, so it can be repeated once the switch is on; ResumeInitialization
// starts analytics whatever the switch says.
void LocalAnalytics::Initialize() {
  if (_initialized) return;
  if (!_initializeOnStartup) {
    Log::Info("Analytics initialization held until consent");
    return;
  }
  _initialized = true;
  Log::Info("Local analytics initialized");
}

void LocalAnalytics::ResumeInitialization() {
  if (_initialized) return;
  _initialized = true;
  Log::Info("Local analytics initialized after consent");
}

// Recorded here means only that the caller may go on; nothing is stored yet. Missing
// initialization is reported ahead of a switch that is off, and each refusal adds one to the
// dropped count.
AnalyticsResult LocalAnalytics::Gate(bool switchOn) {
  if (!_initialized) {
    ++_dropped;
    return AnalyticsResult::NotInitialized;
  }
  if (!switchOn) {
    ++_dropped;
    return AnalyticsResult::Disabled;
  }
  return AnalyticsResult::Recorded;
}

void LocalAnalytics::Keep(AnalyticsRecord record) {
  // Read for every record, so a lowered limit trims the queue at the next one. Clamping comes
  // before the cast below, where -1 would become a huge size and stop the trimming. With 0 the new
  // record is removed at once, yet the caller still reports Recorded.
  const int limit = std::max(
      0, Settings::Get().GetInt(ServiceSettings::ANALYTICS_RECENT_EVENTS, DEFAULT_RECENT_EVENTS));
  _recent.push_back(std::move(record));
  while (_recent.size() > static_cast<std::size_t>(limit)) _recent.pop_front();
}

AnalyticsResult LocalAnalytics::RecordEvent(const std::string& name,
                                            const AnalyticsParameters& parameters) {
  // Validation precedes the gate, so a malformed event gives Invalid even without consent and is
  // not counted as dropped.
  bool valid = ValidName(name) && parameters.size() <= MAX_PARAMETERS;
  for (const auto& [key, value] : parameters) valid = valid && ValidName(key) && ValidValue(value);
  if (!valid) {
    Log::Warning("Analytics event refused: bad name or parameters");
    return AnalyticsResult::Invalid;
  }
  const AnalyticsResult gate = Gate(_analytics);
  if (gate != AnalyticsResult::Recorded) return gate;

  AnalyticsRecord record;
  record.Name = name;
  record.Parameters = parameters;
  // Device statistics ride along only with their own consent.
  if (_deviceStats) {
    // Added after the count check, so an event with 16 parameters can be kept with 18; a parameter
    // the game gave under either name is overwritten.
    record.Parameters["device.platform"] = "desktop";
    record.Parameters["device.tv"] =
        ServiceSettings::Flag(ServiceSettings::PLATFORM_TV, false) ? "true" : "false";
  }
  Log::Debug("Analytics event {}", name);
  Keep(std::move(record));
  return AnalyticsResult::Recorded;
}

AnalyticsResult LocalAnalytics::RecordPerformance(const std::string& name, double milliseconds) {
  // Zero is a valid duration; NaN, infinity and negative values are not.
  if (!ValidName(name) || !std::isfinite(milliseconds) || milliseconds < 0) {
    Log::Warning("Performance sample refused: bad name or value");
    return AnalyticsResult::Invalid;
  }
  const AnalyticsResult gate = Gate(_performance);
  if (gate != AnalyticsResult::Recorded) return gate;
  AnalyticsRecord record;
  record.Name = name;
  record.Performance = true;
  record.Milliseconds = milliseconds;
  Log::Debug("Performance sample {} {} ms", name, milliseconds);
  Keep(std::move(record));
  return AnalyticsResult::Recorded;
}

PersonalDataAddress LocalAnalytics::PersonalDataUrl() const {
  PersonalDataAddress answer;
  const std::string url = ServiceSettings::Text(ServiceSettings::ANALYTICS_PERSONAL_DATA_URL);
  if (url.empty()) {
    answer.Error = std::string("no personal-data page is configured (") +
                   ServiceSettings::ANALYTICS_PERSONAL_DATA_URL + ")";
    Log::Warning("Personal-data page requested but {}", answer.Error);
    return answer;
  }
  std::string whyNot;
  // Parsing serves only as a check; the address handed back is the configured text, unchanged.
  if (!WebAddress::Parse(url, whyNot)) {
    answer.Error = "the configured personal-data page is not a web address: " + whyNot;
    Log::Warning("Personal-data page requested but {}", answer.Error);
    return answer;
  }
  answer.Url = url;
  return answer;
}

}  // namespace engine::services
