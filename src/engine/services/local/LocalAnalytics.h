#pragma once

#include "engine/services/IAnalytics.h"

#include <deque>
#include <string>

namespace engine::services {

/// One event as the local sink kept it.
struct AnalyticsRecord {
  std::string Name;
  AnalyticsParameters Parameters;
  /// A performance sample rather than a game event.
  bool Performance = false;
  double Milliseconds = 0;
};

/// Analytics on desktop: recorded events are logged at debug level (names
/// only; parameters may describe the player) and the latest
/// "analytics.recent_events" are kept in memory. Start-up initialization
/// follows "analytics.initialize_on_startup" until the game says otherwise.
/// The personal-data page is "analytics.personal_data_url". Main thread only.
class LocalAnalytics final : public IAnalytics {
 public:
  static constexpr std::size_t MAX_NAME_LENGTH = 100;
  static constexpr std::size_t MAX_PARAMETERS = 16;
  static constexpr std::size_t MAX_VALUE_LENGTH = 256;

  LocalAnalytics();

  void SetInitializeOnStartup(bool initializeOnStartup) override;
  void Initialize() override;
  void ResumeInitialization() override;
  bool IsInitialized() const override { return _initialized; }
  void SetAnalyticsEnabled(bool enabled) override { _analytics = enabled; }
  bool IsAnalyticsEnabled() const override { return _analytics; }
  void SetDeviceStatsEnabled(bool enabled) override { _deviceStats = enabled; }
  bool IsDeviceStatsEnabled() const override { return _deviceStats; }
  void SetPerformanceReportingEnabled(bool enabled) override { _performance = enabled; }
  bool IsPerformanceReportingEnabled() const override { return _performance; }
  AnalyticsResult RecordEvent(const std::string& name,
                              const AnalyticsParameters& parameters = {}) override;
  AnalyticsResult RecordPerformance(const std::string& name, double milliseconds) override;
  PersonalDataAddress PersonalDataUrl() const override;

  /// The latest recorded events, oldest first.
  const std::deque<AnalyticsRecord>& RecentEvents() const { return _recent; }
  /// Events dropped because of missing consent or initialization.
  std::size_t DroppedCount() const { return _dropped; }

 private:
  AnalyticsResult Gate(bool switchOn);
  void Keep(AnalyticsRecord record);

  std::deque<AnalyticsRecord> _recent;
  std::size_t _dropped = 0;
  bool _initializeOnStartup = false;
  bool _initialized = false;
  bool _analytics = false;
  bool _deviceStats = false;
  bool _performance = false;
};

}  // namespace engine::services
