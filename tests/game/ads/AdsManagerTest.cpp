/*
 * Drives the advertising manager through a headless engine and a local advertising service,
 * checking which caller actions run, in what order and on which thread. A request goes from the
 * manager to the service. The service's reports come back on another thread, wait as jobs in the
 * worker and take effect when a frame drains them, so tests flush the service and then step.
 * Around each request the tests also watch the front overlay, the channel volumes and the info
 * popup. Settings, popups, time scale and the hub are shared state, which the fixture prepares
 * before each test and largely resets after it.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/InputInstall.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderInstall.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServicesSystem.h"
#include "engine/services/local/LocalAds.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/core/WorkerManager.h"
#include "game/data/DataSelf.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Velmo {
namespace {

using engine::services::LocalAds;
using engine::services::ShowResult;
using Channel = Enum::AudioSource;

const std::string INTERSTITIAL(Const::ADS_INTERSTITIAL);
const std::string REWARDED(Const::ADS_REWARDED_VIDEO);
// Compared exactly with the popup's text, so it must match the English phrase that the fixture
// loads.
const std::string NO_FILL_TEXT = "No video is available right now. Please try again later.";

// The two volumes differ from each other and from zero, so a channel that stays muted or is
// restored from the wrong setting fails the comparison.
constexpr float STORED_BGM = 0.8f;
constexpr float STORED_SFX = 0.6f;
// Longer than a popup's opening or closing clip.
constexpr double SETTLE = 0.5;

/// What the callers' actions saw: their order and the thread they ran on.
struct Calls {
  std::vector<std::string> order;
  std::vector<std::thread::id> threads;

  // The returned action keeps a pointer to this object, so the Calls must outlive every report
  // that can still run it.
  std::function<void()> Record(std::string name) {
    return [this, name = std::move(name)] {
      order.push_back(name);
      threads.push_back(std::this_thread::get_id());
    };
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(order.begin(), order.end(), name));
  }
};

/// The hub on a headless engine with the local advertising service, the
/// shared popups, the English phrases, null audio at stored volumes and a
/// front loading overlay. The local advertisements are ready half a second
/// after initialization and a rewarded video plays for one second.
class AdsManagerTest : public testing_support::GameFixture {
 protected:
  // The order matters: settings come before the systems that read them, and the local service is
  // installed before the hub is fetched.
  void SetUp() override {
    ResetForNewRun();
    Const::DefineSettings();
    auto& settings = engine::Settings::Get();
    settings.Set("ads.ready_delay", "0.5");
    settings.Set("ads.rewarded_seconds", "1.0");
    settings.Set("ads.fill", "always");

    InstallGameSystems({.audioAndServices = true});
    RegisterPopupPrefabs();
    CreateEventSystem();
    LoadPhrases();

    // Ownership moves to the service hub; the raw pointer stays behind so tests can press close
    // and flush reports.
    auto local = std::make_unique<LocalAds>();
    ads = local.get();
    engine::services::ServiceHub::SetAds(std::move(local));

    hub = Manager::GetInstance();
    hub->Popup->LoadAsset();
    engine::GameObject* front = engine::GameObject::CreateUI("FrontLoading", hub->transform());
    front->SetActive(false);
    hub->FrontLoading = front;
    // The stored volumes must be in place before SyncVolume, which applies them to the channels;
    // later checks expect the channels to return to these values.
    DataSelf::GetInstance()->Device =
        DeviceData{STORED_BGM, STORED_SFX, DeviceData::LANGUAGE_ENGLISH, {}, {}};
    hub->Audio->SyncVolume();
    mainThread = std::this_thread::get_id();
    Step();
  }

  void TearDown() override {
    EngineFixture::TearDown();
    // One test pauses game time with a scale of 0, and the scale outlives the engine objects, so
    // it is put back for the next test.
    engine::Time::SetTimeScale(1);
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
    engine::Resources::Reset();
  }

  AdsManager* Ads() { return hub->Ads.get(); }
  WorkerManager* Worker() { return hub->Worker.get(); }
  bool FrontShown() { return hub->FrontLoading->activeSelf(); }
  float Volume(Channel channel) { return hub->Audio->GetChannel(channel)->volume(); }

  /// Initializes and lets both placements fill.
  void InitializeReady() {
    // 0.6 seconds outlasts the 0.5 second ready delay. A failed ASSERT here ends only this helper;
    // the calling test goes on.
    Ads()->Initialize();
    StepSeconds(0.6);
    Deliver();
    ASSERT_TRUE(ads->IsReady(INTERSTITIAL));
    ASSERT_TRUE(ads->IsReady(REWARDED));
  }

  /// Lets the service's reports reach the worker, then one frame drains it.
  void Deliver() {
    // Flushing comes first: a frame stepped before it would find no job, and the reports would
    // wait for a later frame.
    ads->FlushCallbacks();
    Step();
  }

  /// The shared info popup when it is the open popup on top.
  static PopupInfo* OpenInfo() {
    // Gives null when no popup is open, when the top one is of another type, and when the info
    // popup is on the stack but no longer active.
    const auto& stack = PopupBase::PopupStack();
    if (stack.empty()) return nullptr;
    auto* info = dynamic_cast<PopupInfo*>(stack.back().get());
    return info && info->IsPopupActive() ? info : nullptr;
  }

  /// A tap on the open info popup's close button, after its opening.
  void ClosePopup() {
    StepSeconds(SETTLE);
    PopupInfo* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    info->CloseButton->onClick.Invoke();
    StepSeconds(SETTLE);
  }

  /// The service reporting from a thread of its own, as a platform SDK does.
  void ReportFromElsewhere(std::function<void(AdsManager&)> report) {
    AdsManager* manager = Ads();
    // Joining at once means the report has returned before the test goes on, so the local
    // references captured by the thread stay valid.
    std::thread([&] { report(*manager); }).join();
  }

  Manager* hub = nullptr;
  LocalAds* ads = nullptr;
  std::thread::id mainThread;
};

// Follows one rewarded video from request to close, and checks after each flush that nothing has
// changed until the next frame runs the jobs.
TEST_F(AdsManagerTest, ReportsOnlyEnqueueAndTheWorkerRunsThemOnTheMainThread) {
  InitializeReady();
  Calls calls;
  Ads()->ShowRewardedVdeoAdWithFailAction(calls.Record("reward"), calls.Record("close"),
                                          calls.Record("fail"));
  ASSERT_TRUE(ads->IsShowing());
  EXPECT_TRUE(FrontShown()) << "the overlay covers the screen until the advertisement starts";

  // The start report has arrived, but only as a job: nothing changed yet.
  ads->FlushCallbacks();
  // At least one, since the service may have queued other reports beside the start.
  EXPECT_GE(Worker()->PendingJobs(), 1u);
  EXPECT_TRUE(FrontShown());
  EXPECT_FLOAT_EQ(Volume(Channel::BGM), STORED_BGM);
  Step();
  EXPECT_EQ(Worker()->PendingJobs(), 0u);
  EXPECT_FALSE(FrontShown());
  for (Channel channel : {Channel::OneShot, Channel::SFX, Channel::BGM})
    EXPECT_FLOAT_EQ(Volume(channel), 0.0f) << "muted while it plays";

  // 1.1 seconds passes the video's 1.0 second length, so closing it now counts as finished and not
  // as skipped.
  StepSeconds(1.1);
  ASSERT_TRUE(ads->PressClose());
  ads->FlushCallbacks();
  EXPECT_TRUE(calls.order.empty()) << "the finish report runs nothing on the service's thread";
  Step();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"reward", "close"}));
  for (std::thread::id id : calls.threads) {
    EXPECT_EQ(id, mainThread);
    EXPECT_NE(id, ads->CallbackThreadId());
  }
  EXPECT_FLOAT_EQ(Volume(Channel::BGM), STORED_BGM);
  EXPECT_FLOAT_EQ(Volume(Channel::SFX), STORED_SFX);
  // OneShot has no stored volume of its own here: it returns to the SFX value, 0.6.
  EXPECT_FLOAT_EQ(Volume(Channel::OneShot), STORED_SFX);
  EXPECT_FALSE(FrontShown());

  // A repeated report finds both actions already used.
  ReportFromElsewhere([](AdsManager& m) { m.OnAdsFinish(REWARDED, ShowResult::Finished); });
  // Several frames give a wrongly repeated action time to run before the counts are read.
  Step(3);
  EXPECT_EQ(calls.Count("reward"), 1);
  EXPECT_EQ(calls.Count("close"), 1);
  EXPECT_EQ(calls.Count("fail"), 0);
}

// Skipped runs close alone, finished runs reward and then close, and failed runs close and opens
// the popup.
TEST_F(AdsManagerTest, EachShowResultRunsTheCallersActionsItCalledFor) {
  struct Case {
    const char* name;
    std::function<void()> end;
    bool rewarded;
    bool popup;
  };
  const Case cases[] = {
      {"skipped", [this] { EXPECT_TRUE(ads->PressClose()); }, false, false},
      {"finished",
       [this] {
         StepSeconds(1.1);
         EXPECT_TRUE(ads->PressClose());
       },
       true, false},
      {"failed",
       [this] {
         // The failure is reported by hand, because the local service is set to fill always and
         // would play the video normally.
         ReportFromElsewhere([](AdsManager& m) { m.OnAdsFinish(REWARDED, ShowResult::Failed); });
       },
       false, true},
  };
  InitializeReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!ads->IsReady(REWARDED)) {
      // The previous case left its advertisement on screen or loading.
      ads->PressClose();
      StepSeconds(1.0);
      Deliver();
      StepSeconds(SETTLE);
    }
    ASSERT_TRUE(ads->IsReady(REWARDED));
    Calls calls;
    Ads()->ShowRewardedVdeoAdWithFailAction(calls.Record("reward"), calls.Record("close"),
                                            calls.Record("fail"));
    Deliver();
    c.end();
    Deliver();
    EXPECT_EQ(calls.Count("reward"), c.rewarded ? 1 : 0);
    EXPECT_EQ(calls.Count("close"), 1);
    // Zero even for the failed case: the fail action belongs to a wait that runs out, while a
    // video that fails after being shown ends with close.
    EXPECT_EQ(calls.Count("fail"), 0);
    if (c.rewarded) {
      EXPECT_EQ(calls.order.front(), "reward") << "the reward comes before the close";
    }
    PopupInfo* popup = OpenInfo();
    EXPECT_EQ(popup != nullptr, c.popup);
    if (popup) {
      EXPECT_EQ(popup->InfoText->text(), NO_FILL_TEXT);
      ClosePopup();
      EXPECT_EQ(calls.Count("close"), 1) << "the failure popup carries no close action";
    }
    EXPECT_FLOAT_EQ(Volume(Channel::BGM), STORED_BGM);
    EXPECT_FALSE(FrontShown());
  }
}

TEST_F(AdsManagerTest, ARewardLeftByASkippedVideoIsNotHandedOutByAnInterstitial) {
  engine::Settings::Get().Set("ads.interstitial_seconds", "1.0");
  InitializeReady();
  Calls calls;
  Ads()->ShowRewardedVdeoAdWithFailAction(calls.Record("reward"), calls.Record("close"),
                                          calls.Record("fail"));
  Deliver();
  ASSERT_TRUE(ads->PressClose());
  Deliver();
  ASSERT_EQ(calls.order, std::vector<std::string>{"close"});

  StepSeconds(0.6);
  Deliver();
  ASSERT_TRUE(ads->IsReady(INTERSTITIAL));
  Ads()->ShowInterstitialAd(calls.Record("interstitial closed"));
  Deliver();
  StepSeconds(1.1);
  ASSERT_TRUE(ads->PressClose());
  Deliver();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"close", "interstitial closed"}));
}

TEST_F(AdsManagerTest, WaitingGivesUpOnTheTwentySixthPollWithThePlacementsOutcome) {
  struct Case {
    const char* name;
    std::function<void(AdsManager&, Calls&)> show;
    const char* giving;
    const char* failed;
    bool popup;
  };
  const Case cases[] = {
      {"interstitial",
       [](AdsManager& m, Calls& calls) { m.ShowInterstitialAd(calls.Record("close")); },
       "Giving interstitial ad 5 seconds to get ready",
       "Interstitial ad failed to get ready after 5 seconds", false},
      {"rewarded video",
       [](AdsManager& m, Calls& calls) {
         m.ShowRewardedVdeoAdWithFailAction(calls.Record("reward"), calls.Record("close"),
                                            calls.Record("fail"));
       },
       "Giving rewarded video ad 5 seconds to get ready",
       "Rewarded video ad failed to get ready after 5 seconds", true},
  };
  // Neither placement ever becomes ready, so each request must run through its whole wait.
  engine::Settings::Get().Set("ads.fill", "never");
  Ads()->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case starts the message counts from zero.
    testing_support::LogCapture log;
    Calls calls;
    c.show(*Ads(), calls);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Advertisement initialize status: True"), 1);
    EXPECT_EQ(log.Count(c.giving), 1);
    EXPECT_TRUE(FrontShown());

    // 25 polls of 0.2 sum to just under 5 in floats: still waiting at 5.1 s.
    StepSeconds(5.1, 0.05);
    EXPECT_EQ(log.Count(c.failed), 0);
    EXPECT_TRUE(FrontShown());
    EXPECT_TRUE(calls.order.empty());
    // The total is now 5.3 seconds, past the 26th poll at 26 x 0.2 = 5.2, where the wait gives up.
    StepSeconds(0.2, 0.05);
    EXPECT_EQ(log.Count(c.failed), 1);
    EXPECT_FALSE(FrontShown());

    if (c.popup) {
      PopupInfo* popup = OpenInfo();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->InfoText->text(), NO_FILL_TEXT);
      EXPECT_TRUE(calls.order.empty()) << "onFail waits for the popup to close";
      ClosePopup();
      EXPECT_EQ(calls.order, std::vector<std::string>{"fail"});
    } else {
      EXPECT_EQ(OpenInfo(), nullptr) << "a missing interstitial shows nothing";
      EXPECT_EQ(calls.order, std::vector<std::string>{"close"});
    }
    // Further frames would expose a second run of the action.
    Step(10);
    EXPECT_EQ(calls.order.size(), 1u);
  }
  EXPECT_FALSE(ads->IsShowing());
}

TEST_F(AdsManagerTest, TheWaitCountsGameTimeAndShowsTheAdOnceItIsReady) {
  testing_support::LogCapture log;
  engine::Settings::Get().Set("ads.ready_delay", "3.0");
  Ads()->Initialize();
  engine::Time::SetTimeScale(0);
  Calls calls;
  Ads()->ShowInterstitialAd(calls.Record("close"));
  // Ten real seconds pass the 3.0 second ready delay, but at scale 0 no game time passes and no
  // poll is made.
  StepSeconds(10);
  EXPECT_EQ(log.Count("Interstitial ad failed to get ready"), 0) << "paused game time";
  EXPECT_EQ(log.Count("Interstitial ad is now ready after"), 0);
  EXPECT_TRUE(calls.order.empty());
  EXPECT_TRUE(FrontShown());

  // Ready long since in real time: the first poll after the pause sees it.
  engine::Time::SetTimeScale(1);
  StepSeconds(0.3);
  // The logged 0.2 seconds is one poll interval, which shows that the pause added nothing to the
  // counted wait.
  EXPECT_EQ(log.Count("Interstitial ad is now ready after 0.2 seconds"), 1);
  ASSERT_TRUE(ads->IsShowing());
  Deliver();
  EXPECT_FALSE(FrontShown()) << "down once the advertisement has started";
  StepSeconds(3.1);
  ASSERT_TRUE(ads->PressClose());
  Deliver();
  EXPECT_EQ(calls.order, std::vector<std::string>{"close"});
}

TEST_F(AdsManagerTest, ARewardedVideoThatIsNotReadyNowShowsTheNoFillPopupWithTheCloseAction) {
  Ads()->Initialize();
  Calls calls;
  // Asked before the 0.5 second ready delay has passed. This request does not wait: the popup
  // opens at once and takes over the close action.
  Ads()->ShowRewardedVideoAd(calls.Record("reward"), calls.Record("close"));
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_FALSE(FrontShown());
  PopupInfo* popup = OpenInfo();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TitleText->text(), "NO VIDEO");
  EXPECT_TRUE(calls.order.empty());
  ClosePopup();
  EXPECT_EQ(calls.order, std::vector<std::string>{"close"});

  // Once one is ready the same request plays it.
  StepSeconds(0.6);
  Deliver();
  Ads()->ShowRewardedVideoAd(calls.Record("reward"), calls.Record("close"));
  EXPECT_TRUE(ads->IsShowing());
}

TEST_F(AdsManagerTest, HandleErrorPublicShowsTheNoFillPopupAndDropsTheOverlay) {
  hub->FrontLoading->SetActive(true);
  Calls calls;
  // Works without Initialize; the overlay was raised by hand to show that the error path lowers
  // it.
  Ads()->HandleErrorPublic(calls.Record("failed"));
  EXPECT_FALSE(FrontShown());
  ASSERT_NE(OpenInfo(), nullptr);
  ClosePopup();
  EXPECT_EQ(calls.order, std::vector<std::string>{"failed"});
}

TEST_F(AdsManagerTest, OverlappingErrorsEachRunTheirOwnFailureActionOnce) {
  Calls calls;
  Ads()->HandleErrorPublic(calls.Record("first"));
  StepSeconds(SETTLE);
  Ads()->HandleErrorPublic(calls.Record("second"));
  // The second error gets a popup of its own above the first, so closing from the top runs
  // "second" before "first".
  ASSERT_EQ(PopupBase::PopupStack().size(), 2u);
  ClosePopup();
  EXPECT_EQ(calls.order, std::vector<std::string>{"second"});
  ClosePopup();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(PopupBase::PopupStack().empty());
}

TEST_F(AdsManagerTest, ConsentIsRecordedUnderBothCategories) {
  Ads()->Initialize();
  // Going from true to false also checks that a later answer replaces the earlier one.
  for (bool consent : {true, false}) {
    Ads()->SetConsent(consent);
    const char* expected = consent ? "True" : "False";
    EXPECT_EQ(ads->MetaDataValue("gdpr", "consent"), expected);
    EXPECT_EQ(ads->MetaDataValue("privacy", "consent"), expected);
  }
}

TEST_F(AdsManagerTest, InitializeRegistersTheListenerAndReadinessIsLogged) {
  testing_support::LogCapture log;
  InitializeReady();
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_EQ(log.Count("Interstitial_Android ADS READY."), 1);
  EXPECT_EQ(log.Count("Rewarded_Android ADS READY."), 1);
}

TEST_F(AdsManagerTest, WithoutAGameIdAdvertisingStaysOff) {
  engine::Settings::Get().Set(Const::KEY_ADS_GAME_ID, "");
  testing_support::LogCapture log;
  Ads()->Initialize();
  Ads()->SetConsent(true);
  StepSeconds(1.0);
  EXPECT_FALSE(ads->IsInitialized());
  // Consent given while advertising is off leaves no metadata at all, not even "False".
  EXPECT_EQ(ads->MetaDataValue("gdpr", "consent"), std::nullopt);

  Calls calls;
  Ads()->ShowInterstitialAd(calls.Record("close"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Advertisement initialize status: False"), 1);
  // The caller still gets its close action after the usual wait, 5.3 seconds covering the last
  // poll at 5.2, so the game is not held up.
  StepSeconds(5.3, 0.05);
  EXPECT_EQ(calls.order, std::vector<std::string>{"close"});
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(FrontShown());
}

}  // namespace
}  // namespace Velmo
