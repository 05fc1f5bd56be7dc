#include "engine/services/ServiceHub.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServicesInstall.h"
#include "engine/services/local/LocalAds.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace engine::services;

// The game's pattern: ads callbacks only queue jobs, which the main thread runs each frame.
class QueueingListener final : public IAdsListener {
 public:
  void OnAdsReady(const std::string&) override {}
  void OnAdsError(const std::string&) override {}
  void OnAdsStart(const std::string&) override {
    Queue([this] { ++Starts; });
  }
  void OnAdsFinish(const std::string&, ShowResult result) override {
    Queue([this, result] { Results.push_back(result); });
  }
  // Takes the whole queue under the lock and runs the jobs without it. A job may therefore queue
  // another one without deadlock, and callbacks are not held up meanwhile; whatever is queued
  // during the run waits for the next call.
  void RunJobs() {
    std::deque<std::function<void()>> jobs;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      jobs.swap(_jobs);
    }
    for (auto& job : jobs) job();
  }
  // Changed only by jobs, so on the thread that calls RunJobs, and read there too. That is why
  // these two need no lock.
  int Starts = 0;
  std::vector<ShowResult> Results;

 private:
  void Queue(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  std::mutex _mutex;
  std::deque<std::function<void()>> _jobs;
};

class ServiceHubTest : public testing_support::EngineFixture {
 protected:
  ServiceHubTest() { Install(Engine(), {.dataDirectory = _dir.Path()}); }
  ~ServiceHubTest() override { ServiceHub::Shutdown(); }

  services_test::SettingsScope _settings;
  services_test::TempDirectory _dir;
  testing_support::LogCapture _log;
};

TEST_F(ServiceHubTest, TheFrameLoopDrivesTheInstalledServices) {
  QueueingListener listener;
  Ads().AddListener(&listener);
  Ads().Initialize("1234567", true);
  StepSeconds(0.5);
  EXPECT_FALSE(Ads().IsReady("Rewarded_Android"));
  // 0.5 and 0.6 make 1.1 seconds since Initialize: not ready at the first check, ready at this
  // one.
  StepSeconds(0.6);
  ASSERT_TRUE(Ads().IsReady("Rewarded_Android"));

  // The countdown runs on real time, so a paused game does not hold the advertisement up.
  engine::Time::SetTimeScale(0);
  Ads().Show("Rewarded_Android");
  StepSeconds(10.1);
  // The cast to a reference throws if the hub holds another kind of ads service, so the test
  // cannot go on with the wrong one.
  auto& local = dynamic_cast<LocalAds&>(Ads());
  ASSERT_TRUE(local.PressClose());
  // The order matters: closing reports the finish, the flush makes sure the listener has queued
  // it, and only RunJobs changes the counts checked below.
  local.FlushCallbacks();
  listener.RunJobs();
  EXPECT_EQ(listener.Starts, 1);
  EXPECT_EQ(listener.Results, std::vector<ShowResult>{ShowResult::Finished});
  // The time scale is shared by the whole engine, so it goes back to normal.
  engine::Time::SetTimeScale(1);
  // The listener lives on this function's stack and has to be removed before it goes out of scope.
  Ads().RemoveListener(&listener);
}

TEST_F(ServiceHubTest, CompletionsArriveInALaterFrameOnTheMainThread) {
  std::optional<std::thread::id> signInThread;
  GameServices().SignIn(SignInPrompt::Always, [&](const SignInResult& result) {
    EXPECT_EQ(result.Status, SignInStatus::Success);
    signInThread = std::this_thread::get_id();
  });
  // Still empty, as the callback may not run inside the call. The Step below polls the service and
  // delivers it on this same thread.
  EXPECT_FALSE(signInThread);
  Step();
  ASSERT_TRUE(signInThread);
  EXPECT_EQ(*signInThread, std::this_thread::get_id());
  EXPECT_TRUE(GameServices().IsAuthenticated());

  bool reviewed = false;
  Review().RequestReviewFlow([&](const ReviewRequestResult& r) { reviewed = r.Info.IsValid(); });
  Step();
  EXPECT_TRUE(reviewed);
}

TEST_F(ServiceHubTest, AServiceNeverInstalledIsCreatedLocallyWithAWarning) {
  // Drops what the fixture installed, so the next access finds an empty hub.
  ServiceHub::Shutdown();
  EXPECT_FALSE(SystemServices().IsTelevision());
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "No system service was installed"), 1);
  // The service created by the first access is kept, so a second access adds no warning and the
  // count stays at 1.
  SystemServices();
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "No system service was installed"), 1);
  EXPECT_EQ(Analytics().RecordEvent("x"), AnalyticsResult::NotInitialized);
}

TEST_F(ServiceHubTest, InstalledServicesReplaceTheLocalOnes) {
  // Its answers are the opposite of the local service's defaults, which are no television and Play
  // services available. A local service left in place would fail these checks.
  class FixedSystem final : public ISystemServices {
   public:
    bool IsTelevision() const override { return true; }
    bool IsPlayServicesAvailable() const override { return false; }
    void SetKeepScreenOn(bool) override {}
    bool IsKeepingScreenOn() const override { return false; }
    OpenUrlResult OpenUrl(std::string_view) override { return OpenUrlResult::Failed; }
  };
  ServiceHub::SetSystemServices(std::make_unique<FixedSystem>());
  EXPECT_TRUE(SystemServices().IsTelevision());
  Step();  // polling skips services that do not need the frame loop
  EXPECT_FALSE(SystemServices().IsPlayServicesAvailable());
}

}  // namespace
