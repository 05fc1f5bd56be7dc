#pragma once

#include <map>
#include <string>

namespace engine::services {

using AnalyticsParameters = std::map<std::string, std::string>;

enum class AnalyticsResult {
  Recorded,
  /// Dropped: the service has not been initialized (it waits for consent).
  NotInitialized,
  /// Dropped: the player has not consented to this kind of collection.
  Disabled,
  /// Refused: the name or the parameters break the service's rules.
  Invalid,
};

/// "Recorded", "NotInitialized", "Disabled" or "Invalid".
const char* AnalyticsResultName(AnalyticsResult result);

/// The answer to a request for the personal-data page's address.
struct PersonalDataAddress {
  /// An http or https address; empty on failure.
  std::string Url;
  /// Why there is no address; empty on success. Safe to log.
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// The analytics service with the player's consent switches.
///
/// Nothing is collected before consent: with start-up initialization turned
/// off (`SetInitializeOnStartup(false)`), `Initialize` is held until
/// `ResumeInitialization`. Events are dropped, never kept for later, while
/// the service is uninitialized or the matching switch is off. All three
/// switches start off. Main thread only.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  /// Must be called before `Initialize` to have an effect.
  virtual void SetInitializeOnStartup(bool initializeOnStartup) = 0;
  /// The start-up initialization; held when start-up initialization is off.
  virtual void Initialize() = 0;
  /// Lets a held initialization happen (consent was given).
  virtual void ResumeInitialization() = 0;
  virtual bool IsInitialized() const = 0;

  /// Collection of the game's events.
  virtual void SetAnalyticsEnabled(bool enabled) = 0;
  virtual bool IsAnalyticsEnabled() const = 0;
  /// Device statistics attached to the events.
  virtual void SetDeviceStatsEnabled(bool enabled) = 0;
  virtual bool IsDeviceStatsEnabled() const = 0;
  /// Performance and crash reporting.
  virtual void SetPerformanceReportingEnabled(bool enabled) = 0;
  virtual bool IsPerformanceReportingEnabled() const = 0;

  virtual AnalyticsResult RecordEvent(const std::string& name,
                                      const AnalyticsParameters& parameters = {}) = 0;
  /// A performance sample (a frame time, a load time) in milliseconds.
  virtual AnalyticsResult RecordPerformance(const std::string& name, double milliseconds) = 0;

  /// The address of the page where the player can see and delete the data
  /// collected about them.
  virtual PersonalDataAddress PersonalDataUrl() const = 0;
};

}  // namespace engine::services
