/*
 * Holds the analytics service back at start-up and later applies the player's answer to it.
 */
#include "game/net/AnalyticsData.h"

#include "engine/services/ServiceHub.h"

namespace Velmo {

void AnalyticsData::HoldUntilConsent() {
  engine::services::IAnalytics& analytics = engine::services::Analytics();
  analytics.SetInitializeOnStartup(false);
  analytics.Initialize();
}

void AnalyticsData::SetConsent(bool isConsent) {
  engine::services::IAnalytics& analytics = engine::services::Analytics();
  // Only a yes resumes the held initialization; a no leaves it held and just turns the switches
  // off.
  if (isConsent) analytics.ResumeInitialization();
  analytics.SetAnalyticsEnabled(isConsent);
  analytics.SetDeviceStatsEnabled(isConsent);
  analytics.SetPerformanceReportingEnabled(isConsent);
}

}  // namespace Velmo
