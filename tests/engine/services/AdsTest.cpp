/*
 * Checks the local advertisement service by moving its clock by hand: Poll takes elapsed seconds,
 * so loads, countdowns and retries run without real waiting. Callbacks arrive on another thread,
 * which is why the tests call FlushCallbacks before they read what RecordingListener has stored.
 * The fixture sets short, round timings, gives the service a headless view and keeps a raw pointer
 * to that view to inspect or close what is on screen. The usual order is settings, Initialize,
 * Poll past the ready delay, Show, Poll through playback, close, flush, and then the assertions.
 */
#include "engine/core/Random.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/null/HeadlessHouseAdView.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::services::HeadlessHouseAdView;
using engine::services::IAdsListener;
using engine::services::LocalAds;
using engine::services::MetaData;
using engine::services::ServiceSettings;
using engine::services::ShowResult;

// Both ids must match placements the service loads by itself, because an unknown id is never ready
// and showing it ends as Failed.
const std::string INTERSTITIAL = "Interstitial_Android";
const std::string REWARDED = "Rewarded_Android";

// One callback flattened into a record. Only Finish carries a real result; the other kinds keep
// the default Failed, so check kind before reading result.
struct Report {
  enum Kind { Ready, Error, Start, Finish } kind;
  std::string placement;  // the message, for errors
  ShowResult result = ShowResult::Failed;
  // Left empty by the callbacks' initializers and filled in by Add.
  std::thread::id thread;
};

// Records every callback; they come from the ads' own thread, hence the lock.
class RecordingListener final : public IAdsListener {
 public:
  void OnAdsReady(const std::string& id) override { Add({Report::Ready, id}); }
  void OnAdsError(const std::string& message) override { Add({Report::Error, message}); }
  void OnAdsStart(const std::string& id) override { Add({Report::Start, id}); }
  void OnAdsFinish(const std::string& id, ShowResult result) override {
    Add({Report::Finish, id, result});
  }

  // Returns a copy made under the lock, so a test can go through it while the ads' thread is still
  // appending.
  std::vector<Report> Reports() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _reports;
  }
  // Filters the copy from Reports and takes no lock of its own: the mutex is not recursive, so
  // holding it here while calling Reports would deadlock. Delivery order is kept.
  std::vector<Report> Of(Report::Kind kind) const {
    std::vector<Report> out;
    for (const Report& r : Reports())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _reports.clear();
  }

 private:
  void Add(Report r) {
    // Add runs inside the callback, so this is the id of the delivering thread, not of the test
    // that reads the report later.
    r.thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(_mutex);
    _reports.push_back(std::move(r));
  }
  // Mutable because the const Reports must lock it too.
  mutable std::mutex _mutex;
  std::vector<Report> _reports;
};

// Shared set-up with a ready delay of 1 second, a rewarded advertisement of 10 seconds that may be
// closed at once, and an interstitial of 5 seconds that may be closed after 3. The numbers in the
// tests' Poll calls follow from these.
class LocalAdsTest : public ::testing::Test {
 protected:
  LocalAdsTest() {
    ServiceSettings::Define();
    _settings.Set(ServiceSettings::ADS_READY_DELAY, "1.0");
    _settings.Set(ServiceSettings::ADS_REWARDED_SECONDS, "10");
    _settings.Set(ServiceSettings::ADS_REWARDED_CLOSE_AFTER, "0");
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_SECONDS, "5");
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_CLOSE_AFTER, "3");
    auto view = std::make_unique<HeadlessHouseAdView>();
    // Taken before the move, which leaves the unique_ptr null. The service owns the view from then
    // on, so this pointer is valid only while _ads lives.
    _view = view.get();
    _ads = std::make_unique<LocalAds>(std::move(view));
    _ads->AddListener(&_listener);
  }
  ~LocalAdsTest() override {
    // The listener is detached while both it and the service still exist, and the service goes
    // before the other members.
    _ads->RemoveListener(&_listener);
    _ads.reset();
  }

  // Brings both placements to ready: the single Poll covers the whole ready delay of 1 second. The
  // flush must come before Clear, or a late Ready callback could land in the emptied list and
  // upset a test's counts.
  void InitializeAndLoad() {
    _ads->Initialize("1234567", true);
    _ads->Poll(1.0);
    Flush();
    _listener.Clear();
  }
  void Flush() { _ads->FlushCallbacks(); }

  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
  RecordingListener _listener;
  HeadlessHouseAdView* _view = nullptr;
  // Declared last, so even without the explicit reset it would be destroyed before the listener
  // and the settings.
  std::unique_ptr<LocalAds> _ads;
};

// Provokes each kind of callback. Two placements give two Ready reports; the rewarded show gives
// one Start and one Finish; the unknown placement adds one Error and a second Finish. No time
// passes after the close, so no reload adds a third Ready.
TEST_F(LocalAdsTest, CallbacksArriveOnTheAdsThreadNotTheCaller) {
  _ads->Initialize("1234567", true);
  _ads->Poll(1.0);
  _ads->Show(REWARDED);
  _ads->Poll(10.0);
  ASSERT_TRUE(_ads->PressClose());
  _ads->Show("NoSuchPlacement");
  Flush();

  const auto reports = _listener.Reports();
  ASSERT_EQ(_listener.Of(Report::Ready).size(), 2u);
  ASSERT_EQ(_listener.Of(Report::Start).size(), 1u);
  ASSERT_EQ(_listener.Of(Report::Finish).size(), 2u);
  ASSERT_EQ(_listener.Of(Report::Error).size(), 1u);
  for (const Report& r : reports) {
    EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.thread, _ads->CallbackThreadId());
  }
}

TEST_F(LocalAdsTest, PlacementsBecomeReadyAfterTheDelay) {
  // The service already exists here, so this also relies on the delay being read no earlier than
  // Initialize. Polls of 2.4 and 0.1 then add up to exactly the new 2.5 seconds.
  _settings.Set(ServiceSettings::ADS_READY_DELAY, "2.5");
  EXPECT_FALSE(_ads->IsReady(REWARDED));
  _ads->Initialize("1234567", false);
  EXPECT_TRUE(_ads->IsInitialized());
  _ads->Poll(2.4);
  EXPECT_FALSE(_ads->IsReady(REWARDED));
  EXPECT_FALSE(_ads->IsReady(INTERSTITIAL));
  _ads->Poll(0.1);
  EXPECT_TRUE(_ads->IsReady(REWARDED));
  EXPECT_TRUE(_ads->IsReady(INTERSTITIAL));
  EXPECT_FALSE(_ads->IsReady("NoSuchPlacement"));
  Flush();
  const auto ready = _listener.Of(Report::Ready);
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[0].placement, INTERSTITIAL);
  EXPECT_EQ(ready[1].placement, REWARDED);
}

// The rate counts only for random fill: "always" fills at rate 0.0 and "never" stays empty at 1.0.
// With two placements, each case yields either two Ready or two Error reports.
TEST_F(LocalAdsTest, FillSettingDecidesReadiness) {
  struct Case {
    const char* fill;
    const char* rate;
    bool ready;
  };
  const Case cases[] = {
      {"always", "0.0", true},  {"never", "1.0", false},    {"random", "1.0", true},
      {"random", "0.0", false}, {"sometimes", "0.0", true},  // unknown values fill, with a warning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fill) + " " + c.rate);
    _settings.Set(ServiceSettings::ADS_FILL, c.fill);
    _settings.Set(ServiceSettings::ADS_FILL_RATE, c.rate);
    // A fresh service per case, so no readiness carries over. The fixture's own service is never
    // initialized here.
    LocalAds ads;
    RecordingListener listener;
    ads.AddListener(&listener);
    ads.Initialize("1234567", true);
    ads.Poll(1.0);
    ads.FlushCallbacks();
    EXPECT_EQ(ads.IsReady(REWARDED), c.ready);
    EXPECT_EQ(listener.Of(Report::Ready).size(), c.ready ? 2u : 0u);
    EXPECT_EQ(listener.Of(Report::Error).size(), c.ready ? 0u : 2u);
    // The listener is declared after the service and so destroyed first; it has to be detached
    // before the scope ends.
    ads.RemoveListener(&listener);
  }
  EXPECT_GE(_log.Count(engine::LogLevel::Warning, "sometimes"), 1);
}

// At a rate of 0.25, 200 loads should fill about 50 times, so the bounds of 20 and 80 leave wide
// room for chance. Reseeding before the second run makes the count repeat exactly, as long as both
// runs draw the same numbers in the same order.
TEST_F(LocalAdsTest, RandomFillFollowsTheSeededRandomSource) {
  _settings.Set(ServiceSettings::ADS_FILL, "random");
  _settings.Set(ServiceSettings::ADS_FILL_RATE, "0.25");
  auto fillsOutOf = [](int loads) {
    int fills = 0;
    for (int i = 0; i < loads; ++i) {
      LocalAds ads;
      ads.Initialize("1234567", true);
      ads.Poll(1.0);
      if (ads.IsReady(REWARDED)) ++fills;
    }
    return fills;
  };
  engine::Random::Seed(7);
  const int fills = fillsOutOf(200);
  EXPECT_GT(fills, 20);
  EXPECT_LT(fills, 80);
  engine::Random::Seed(7);
  EXPECT_EQ(fillsOutOf(200), fills);  // the same seed replays the same fills
}

TEST_F(LocalAdsTest, NoFillLoadsAgainAfterTheRetryDelay) {
  _settings.Set(ServiceSettings::ADS_FILL, "never");
  _settings.Set(ServiceSettings::ADS_RETRY_DELAY, "4");
  _ads->Initialize("1234567", true);
  _ads->Poll(1.0);
  Flush();
  EXPECT_EQ(_listener.Of(Report::Error).size(), 2u);
  EXPECT_NE(_listener.Of(Report::Error)[0].placement.find("No fill"), std::string::npos);

  _settings.Set(ServiceSettings::ADS_FILL, "always");
  _ads->Poll(3.9);
  _ads->Poll(1.0);  // the retry starts a new load of ads.ready_delay
  EXPECT_FALSE(_ads->IsReady(REWARDED));
  _ads->Poll(1.0);
  EXPECT_TRUE(_ads->IsReady(REWARDED));
}

// Closing is allowed from the start, so the result depends on playback alone: closed after 6 of 10
// seconds it is Skipped, closed after 9.9 + 0.1 seconds it is Finished.
TEST_F(LocalAdsTest, RewardedReportsFinishedOnlyWhenWatchedToTheEnd) {
  InitializeAndLoad();
  ASSERT_TRUE(_ads->IsReady(REWARDED));
  _ads->Show(REWARDED);
  ASSERT_TRUE(_view->IsOpen());
  EXPECT_TRUE(_view->Content().Rewarded);
  EXPECT_TRUE(_view->Content().TestMode);
  EXPECT_EQ(_view->Content().Title, "Grimsew");
  EXPECT_FALSE(_ads->IsReady(REWARDED));
  EXPECT_FALSE(_ads->IsReady(INTERSTITIAL));  // one advertisement on screen at a time

  _ads->Poll(6.0);
  EXPECT_DOUBLE_EQ(_view->State().RemainingSeconds, 4.0);
  EXPECT_TRUE(_view->State().CloseEnabled);
  _view->PressClose();  // early: the reward is forfeited
  EXPECT_FALSE(_view->IsOpen());
  Flush();
  auto finishes = _listener.Of(Report::Finish);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].placement, REWARDED);
  EXPECT_EQ(finishes[0].result, ShowResult::Skipped);
  EXPECT_EQ(_listener.Of(Report::Start).size(), 1u);

  // The next one loads after the delay, and watching it out finishes it.
  _listener.Clear();
  _ads->Poll(1.0);
  ASSERT_TRUE(_ads->IsReady(REWARDED));
  _ads->Show(REWARDED);
  _ads->Poll(9.9);
  EXPECT_FALSE(_view->State().PlayedOut);
  _ads->Poll(0.1);
  EXPECT_TRUE(_view->State().PlayedOut);
  EXPECT_TRUE(_view->IsOpen());  // it waits for the player to close it
  _view->PressClose();
  Flush();
  finishes = _listener.Of(Report::Finish);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].result, ShowResult::Finished);
  // The list was cleared before the reload, so index 0 holds that reload's Ready.
  const auto reports = _listener.Reports();
  ASSERT_EQ(reports.size(), 3u);  // ready, start, finish, in that order
  EXPECT_EQ(reports[1].kind, Report::Start);
  EXPECT_EQ(reports[2].kind, Report::Finish);
}

// Before the 3 seconds are up, both ways of closing are refused: the view's button does nothing
// and the service's PressClose returns false.
TEST_F(LocalAdsTest, InterstitialCloseIsHeldBackForItsCountdown) {
  InitializeAndLoad();
  _ads->Show(INTERSTITIAL);
  EXPECT_FALSE(_view->Content().Rewarded);
  _ads->Poll(2.9);
  EXPECT_FALSE(_view->State().CloseEnabled);
  _view->PressClose();
  EXPECT_TRUE(_view->IsOpen());
  EXPECT_FALSE(_ads->PressClose());
  _ads->Poll(0.1);
  EXPECT_TRUE(_view->State().CloseEnabled);
  EXPECT_TRUE(_ads->PressClose());
  Flush();
  const auto finishes = _listener.Of(Report::Finish);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].result, ShowResult::Skipped);  // closed at 3 of 5 seconds
}

// At 4 of 5 seconds the advertisement is still up; the fifth second plays it out and closes it
// with no press, which counts as Finished.
TEST_F(LocalAdsTest, AutoCloseFinishesAPlayedOutAdvertisement) {
  _settings.Set(ServiceSettings::ADS_AUTO_CLOSE, "true");
  InitializeAndLoad();
  _ads->Show(INTERSTITIAL);
  _ads->Poll(4.0);
  EXPECT_TRUE(_ads->IsShowing());
  _ads->Poll(1.0);
  EXPECT_FALSE(_ads->IsShowing());
  Flush();
  ASSERT_EQ(_listener.Of(Report::Finish).size(), 1u);
  EXPECT_EQ(_listener.Of(Report::Finish)[0].result, ShowResult::Finished);
}

// A refused show still ends in a Finish, preceded by an Error, so a caller waiting for Finish is
// not left hanging.
TEST_F(LocalAdsTest, ShowsThatCannotHappenReportAnErrorAndFailed) {
  struct Case {
    const char* name;
    bool initialize;
    bool load;
    std::string placement;
  };
  const Case cases[] = {
      {"not initialized", false, false, REWARDED},
      {"not ready yet", true, false, REWARDED},
      {"unknown placement", true, true, "Banner_Android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAds ads;
    RecordingListener listener;
    ads.AddListener(&listener);
    if (c.initialize) ads.Initialize("1234567", true);
    if (c.load) ads.Poll(1.0);
    ads.FlushCallbacks();
    // Drops whatever initializing and loading reported, leaving just the two reports that Show
    // causes.
    listener.Clear();
    ads.Show(c.placement);
    EXPECT_FALSE(ads.IsShowing());
    ads.FlushCallbacks();
    const auto reports = listener.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, Report::Error);
    EXPECT_EQ(reports[1].kind, Report::Finish);
    EXPECT_EQ(reports[1].placement, c.placement);
    EXPECT_EQ(reports[1].result, ShowResult::Failed);
    ads.RemoveListener(&listener);
  }
}

// Both placements were loaded, so the interstitial fails only because the rewarded one is on
// screen. The Finish names the refused placement, and the open advertisement is untouched.
TEST_F(LocalAdsTest, ASecondShowWhileOneIsOnScreenFails) {
  InitializeAndLoad();
  _ads->Show(REWARDED);
  _ads->Show(INTERSTITIAL);
  Flush();
  const auto finishes = _listener.Of(Report::Finish);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].placement, INTERSTITIAL);
  EXPECT_EQ(finishes[0].result, ShowResult::Failed);
  EXPECT_TRUE(_view->IsOpen());
  EXPECT_EQ(_view->Content().PlacementId, REWARDED);
}

// An empty id costs one Error and starts no load, however long the clock runs. The refusal is not
// remembered.
TEST_F(LocalAdsTest, EmptyGameIdLeavesTheServiceOff) {
  _ads->Initialize("", true);
  EXPECT_FALSE(_ads->IsInitialized());
  _ads->Poll(5.0);
  EXPECT_FALSE(_ads->IsReady(REWARDED));
  Flush();
  EXPECT_EQ(_listener.Of(Report::Error).size(), 1u);
  // A later, proper initialization still works.
  _ads->Initialize("1234567", false);
  EXPECT_TRUE(_ads->IsInitialized());
}

// EXPECT_FALSE here means that no value is stored, which differs from a stored "False". The same
// key lives separately in each category, so recommitting gdpr leaves privacy alone.
TEST_F(LocalAdsTest, CommittedMetaDataIsRecordedByCategoryAndKey) {
  MetaData gdpr("gdpr");
  gdpr.Set("consent", "True");
  EXPECT_FALSE(_ads->MetaDataValue("gdpr", "consent"));  // nothing until committed
  _ads->SetMetaData(gdpr);
  _ads->SetMetaData(MetaData("privacy").Set("consent", "True"));
  EXPECT_EQ(_ads->MetaDataValue("gdpr", "consent"), "True");
  EXPECT_EQ(_ads->MetaDataValue("privacy", "consent"), "True");

  _ads->SetMetaData(MetaData("gdpr").Set("consent", "False"));
  EXPECT_EQ(_ads->MetaDataValue("gdpr", "consent"), "False");
  EXPECT_EQ(_ads->MetaDataValue("privacy", "consent"), "True");
  EXPECT_FALSE(_ads->MetaDataValue("gdpr", "other"));
  EXPECT_FALSE(_ads->MetaDataValue("mediation", "consent"));
}

TEST_F(LocalAdsTest, RemovedListenerHearsNothingMore) {
  RecordingListener second;
  _ads->AddListener(&second);
  _ads->AddListener(&second);  // twice counts once
  _ads->Initialize("1234567", true);
  _ads->Poll(1.0);
  Flush();
  // A double registration would have given four, two for each placement.
  EXPECT_EQ(second.Of(Report::Ready).size(), 2u);
  _ads->RemoveListener(&second);
  _ads->Show(REWARDED);
  Flush();
  EXPECT_TRUE(second.Of(Report::Start).empty());
  EXPECT_EQ(_listener.Of(Report::Start).size(), 1u);
}

// A negative delay is replaced by the default of 1 second: not ready at 0.5, ready at 1.0. The
// warning names the setting.
TEST_F(LocalAdsTest, MalformedTimingSettingsFallBackToDefaults) {
  _settings.Set(ServiceSettings::ADS_READY_DELAY, "-3");
  _ads->Initialize("1234567", true);
  _ads->Poll(0.5);
  EXPECT_FALSE(_ads->IsReady(REWARDED));  // the default second, not an instant fill
  _ads->Poll(0.5);
  EXPECT_TRUE(_ads->IsReady(REWARDED));
  EXPECT_GE(_log.Count(engine::LogLevel::Warning, ServiceSettings::ADS_READY_DELAY), 1);
}

}  // namespace
