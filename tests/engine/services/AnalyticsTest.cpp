/*
 * Checks that the local analytics service records data only once it is initialized and the switch
 * for that kind of data is on. Each record call returns a result telling whether the entry was
 * kept or why it was not, and kept events and performance samples share one bounded list that the
 * tests read back. Consent drives both gates through ApplyConsent, while the settings supply the
 * start-up choice, the list's size and the address of the personal data page.
 */
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalAnalytics.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::services::AnalyticsResult;
using engine::services::LocalAnalytics;
using engine::services::ServiceSettings;

// Builds no service itself, so a test can write its settings before constructing one.
class LocalAnalyticsTest : public ::testing::Test {
 protected:
  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
};

// What the game does with the player's answer.
void ApplyConsent(LocalAnalytics& analytics, bool consent) {
  // Initialization is only ever resumed, not undone: after consent is withdrawn the service stays
  // initialized with its switches off, so calls return Disabled rather than NotInitialized.
  if (consent) analytics.ResumeInitialization();
  analytics.SetAnalyticsEnabled(consent);
  analytics.SetDeviceStatsEnabled(consent);
  analytics.SetPerformanceReportingEnabled(consent);
}

// Two calls before consent and two after its withdrawal make the four dropped; the two in between
// are the ones kept. Granting consent again must not bring the dropped ones back.
TEST_F(LocalAnalyticsTest, NothingIsCollectedBeforeConsent) {
  LocalAnalytics analytics;
  analytics.SetInitializeOnStartup(false);
  analytics.Initialize();
  EXPECT_FALSE(analytics.IsInitialized());
  EXPECT_TRUE(_log.Contains("held until consent"));
  EXPECT_EQ(analytics.RecordEvent("doll_completed"), AnalyticsResult::NotInitialized);
  EXPECT_EQ(analytics.RecordPerformance("frame", 16.0), AnalyticsResult::NotInitialized);

  ApplyConsent(analytics, true);
  EXPECT_TRUE(analytics.IsInitialized());
  EXPECT_EQ(analytics.RecordEvent("doll_completed", {{"doll", "3"}}), AnalyticsResult::Recorded);
  EXPECT_EQ(analytics.RecordPerformance("frame", 16.0), AnalyticsResult::Recorded);

  // Withdrawn consent drops events; nothing waits to be sent later.
  ApplyConsent(analytics, false);
  EXPECT_EQ(analytics.RecordEvent("doll_completed"), AnalyticsResult::Disabled);
  EXPECT_EQ(analytics.RecordPerformance("frame", 16.0), AnalyticsResult::Disabled);
  EXPECT_EQ(analytics.RecentEvents().size(), 2u);
  EXPECT_EQ(analytics.DroppedCount(), 4u);

  ApplyConsent(analytics, true);
  EXPECT_EQ(analytics.RecentEvents().size(), 2u);  // the dropped ones stay dropped
}

// With only the analytics switch on, events are recorded without device.platform and performance
// samples are refused. Turning on the other two adds the parameter to new events and lets samples
// through.
TEST_F(LocalAnalyticsTest, EachSwitchGatesItsOwnKindOfData) {
  LocalAnalytics analytics;
  analytics.ResumeInitialization();
  analytics.SetAnalyticsEnabled(true);
  EXPECT_EQ(analytics.RecordEvent("run_started"), AnalyticsResult::Recorded);
  EXPECT_EQ(analytics.RecentEvents().back().Parameters.count("device.platform"), 0u);
  EXPECT_EQ(analytics.RecordPerformance("load", 120.0), AnalyticsResult::Disabled);

  analytics.SetDeviceStatsEnabled(true);
  analytics.SetPerformanceReportingEnabled(true);
  EXPECT_EQ(analytics.RecordEvent("run_started"), AnalyticsResult::Recorded);
  EXPECT_EQ(analytics.RecentEvents().back().Parameters.count("device.platform"), 1u);
  EXPECT_EQ(analytics.RecordPerformance("load", 120.0), AnalyticsResult::Recorded);
  EXPECT_TRUE(analytics.RecentEvents().back().Performance);
}

// No consent call is made here. Disabled instead of NotInitialized confirms that only the switches
// still hold data back.
TEST_F(LocalAnalyticsTest, StartUpInitializationSettingSkipsTheWait) {
  _settings.Set(ServiceSettings::ANALYTICS_INITIALIZE_ON_STARTUP, "true");
  LocalAnalytics analytics;
  analytics.Initialize();
  EXPECT_TRUE(analytics.IsInitialized());
  // Switches still start off.
  EXPECT_EQ(analytics.RecordEvent("run_started"), AnalyticsResult::Disabled);
}

TEST_F(LocalAnalyticsTest, BadEventsAreRefusedAndTheSinkIsBounded) {
  _settings.Set(ServiceSettings::ANALYTICS_RECENT_EVENTS, "3");
  LocalAnalytics analytics;
  // Everything is switched on first, so a refusal below can only come from the content of the
  // entry.
  ApplyConsent(analytics, true);
  EXPECT_EQ(analytics.RecordEvent(""), AnalyticsResult::Invalid);
  EXPECT_EQ(analytics.RecordEvent("has space"), AnalyticsResult::Invalid);
  // One character over the limit, the shortest name that is too long.
  EXPECT_EQ(analytics.RecordEvent(std::string(LocalAnalytics::MAX_NAME_LENGTH + 1, 'e')),
            AnalyticsResult::Invalid);
  EXPECT_EQ(analytics.RecordEvent("ok", {{"key", "line\nbreak"}}), AnalyticsResult::Invalid);
  EXPECT_EQ(analytics.RecordPerformance("frame", -1.0), AnalyticsResult::Invalid);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(analytics.RecordEvent("e" + std::to_string(i)), AnalyticsResult::Recorded);
  // Of e0 to e4 the oldest two are pushed out, leaving e2, e3 and e4. The refused entries took no
  // place in the list.
  ASSERT_EQ(analytics.RecentEvents().size(), 3u);
  EXPECT_EQ(analytics.RecentEvents().front().Name, "e2");
}

// The address can be asked for without initialization or consent. One object serves all three
// steps, so the setting must be read again on each call.
TEST_F(LocalAnalyticsTest, PersonalDataPageComesFromTheSettings) {
  LocalAnalytics analytics;
  auto unset = analytics.PersonalDataUrl();
  EXPECT_FALSE(unset.Ok());
  EXPECT_TRUE(unset.Url.empty());
  // Counted before the next call, which might log a warning of its own.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, ServiceSettings::ANALYTICS_PERSONAL_DATA_URL), 1);

  // A non-empty value is not enough: this scheme is refused, while the https address below comes
  // back unchanged, query included.
  _settings.Set(ServiceSettings::ANALYTICS_PERSONAL_DATA_URL, "javascript:alert(1)");
  EXPECT_FALSE(analytics.PersonalDataUrl().Ok());

  _settings.Set(ServiceSettings::ANALYTICS_PERSONAL_DATA_URL,
                "https://privacy.example.org/me?t=abc");
  const auto set = analytics.PersonalDataUrl();
  ASSERT_TRUE(set.Ok());
  EXPECT_EQ(set.Url, "https://privacy.example.org/me?t=abc");
}

}  // namespace
