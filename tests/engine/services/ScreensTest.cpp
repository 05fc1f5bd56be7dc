/*
 * Runs the drawn advertisement, game services and rating screens in a headless engine and works
 * them as a player would, with pointer and keys. Input is set first and takes effect in the
 * following Step, while the services here are polled by hand, so frames and service time advance
 * separately. Results are read from the text on screen, the selected object and the services'
 * callbacks. A game button fills the canvas underneath, and its click count must stay at zero for
 * as long as the overlays catch the input.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Text.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServicesSystem.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalGameServices.h"
#include "engine/services/local/LocalReviewFlow.h"
#include "engine/services/screen/GameServicesScreen.h"
#include "engine/services/screen/HouseAdScreen.h"
#include "engine/services/screen/ReviewDialogScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace engine::services;
using engine::Key;
using engine::NullInput;

// Keeps how each show ended, in order. The lock allows the ads service to call from another thread
// than the one that reads, and Results returns a copy so that no reference into the guarded list
// gets out.
class FinishRecorder final : public IAdsListener {
 public:
  void OnAdsReady(const std::string&) override {}
  void OnAdsError(const std::string&) override {}
  void OnAdsStart(const std::string&) override {}
  void OnAdsFinish(const std::string&, ShowResult result) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _results.push_back(result);
  }
  std::vector<ShowResult> Results() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _results;
  }

 private:
  std::mutex _mutex;
  std::vector<ShowResult> _results;
};

// A headless 1920 by 1080 screen with input and the event system, as the game runs it.
class ScreensTest : public testing_support::EngineFixture {
 protected:
  ScreensTest() {
    ServiceSettings::Define();
    engine::render::InstallNull(Engine(), 1920, 1080);
    engine::input::InstallNull(Engine());
    Engine().AddSystem<engine::EventSystemDriver>();
    // The game's own screen, under the overlays.
    engine::GameObject::Create("GameEventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::CreateUI("GameCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject* play = engine::GameObject::CreateUI("PlayButton", canvas->transform());
    // Fills the whole canvas, so a click that gets past an overlay hits this button wherever it
    // lands.
    play->rectTransform()->StretchToParent();
    play->AddComponent<engine::Image>();
    play->AddComponent<engine::Button>()->onClick.AddListener([this] { ++_gameClicks; });
  }

  static std::string TextOf(const std::string& objectName) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
      if (text->gameObject()->name() == objectName) return text->text();
    return "<none>";
  }
  static engine::Vec2 CentreOf(engine::Button* button) {
    return button->gameObject()->rectTransform()->worldRect().center();
  }
  // Press and release each get a frame of their own, so that the event system sees both changes.
  // TapKey does the same for keys.
  void Click(engine::Vec2 p) {
    NullInput::PointerDown(p.x, p.y);
    Step();
    NullInput::PointerUp(p.x, p.y);
    Step();
  }
  void TapKey(Key key) {
    NullInput::PressKey(key);
    Step();
    NullInput::ReleaseKey(key);
    Step();
  }
  // Null when there is no current event system or when nothing is selected.
  static engine::GameObject* Selected() {
    auto* events = engine::EventSystem::Current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }

  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
  int _gameClicks = 0;
};

class HouseAdScreenTest : public ScreensTest {
 protected:
  HouseAdScreenTest() {
    // The times in the tests rest on these lengths: an interstitial of 5 seconds that may be
    // closed after 3, and a rewarded video of 10 seconds.
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_SECONDS, "5");
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_CLOSE_AFTER, "3");
    _settings.Set(ServiceSettings::ADS_REWARDED_SECONDS, "10");
    auto screen = std::make_unique<HouseAdScreen>();
    _screen = screen.get();
    _ads = std::make_unique<LocalAds>(std::move(screen));
    _ads->AddListener(&_finishes);
    _ads->Initialize("1234567", true);
  }
  // Runs while both members still exist. As _ads is declared after _finishes it is also destroyed
  // first, so the ads never outlive their listener.
  ~HouseAdScreenTest() override { _ads->RemoveListener(&_finishes); }

  // The ads are polled by hand here, alongside the frames.
  void Run(double seconds) {
    // The small margin keeps rounding in the repeated sum from adding one frame too many when t
    // ends a hair below the wanted time.
    for (double t = 0; t < seconds - 1e-9; t += FRAME) {
      Step();
      _ads->Poll(FRAME);
    }
  }
  // Flushing first makes sure that finishes already reported have reached the recorder before it
  // is read.
  std::vector<ShowResult> Finishes() {
    _ads->FlushCallbacks();
    return _finishes.Results();
  }

  FinishRecorder _finishes;
  HouseAdScreen* _screen = nullptr;
  std::unique_ptr<LocalAds> _ads;
};

TEST_F(HouseAdScreenTest, TheInterstitialClosesWithTheRemoteOnceItsCountdownAllows) {
  // Gives the advertisement time to become ready; it takes about a second after Initialize.
  Run(1.1);
  _ads->Show("Interstitial_Android");
  Run(0.1);
  ASSERT_TRUE(_screen->IsOpen());
  EXPECT_EQ(TextOf("Title"), "Grimsew");
  // About 0.1 of the 5 seconds has passed, and the remaining 4.9 is shown as 5.
  EXPECT_EQ(TextOf("Countdown"), "5");
  EXPECT_NE(TextOf("Label").find("Test mode"), std::string::npos);
  // The close button is selected from the start but cannot be pressed yet.
  EXPECT_EQ(Selected(), _screen->closeButton()->gameObject());
  EXPECT_FALSE(_screen->closeButton()->interactable());
  TapKey(Key::Escape);
  TapKey(Key::Return);
  EXPECT_TRUE(_ads->IsShowing());

  // The key taps above only step frames and do not poll the ads, so they cost no advertisement
  // time. The total is now about 3.1 seconds, just past the 3 after which closing is allowed.
  Run(3.0);
  EXPECT_TRUE(_screen->closeButton()->interactable());
  TapKey(Key::Select);  // the remote's OK presses the selected close button
  EXPECT_FALSE(_ads->IsShowing());
  EXPECT_FALSE(_screen->IsOpen());
  // Closed at about 3.1 of 5 seconds, so it counts as skipped although closing was allowed.
  EXPECT_EQ(Finishes(), std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(HouseAdScreenTest, TheRewardedVideoSkipsEarlyAndFinishesWhenWatched) {
  Run(1.1);
  _ads->Show("Rewarded_Android");
  Run(0.1);
  ASSERT_TRUE(_screen->IsOpen());
  EXPECT_EQ(TextOf("Caption"), "Skip");
  EXPECT_NE(TextOf("RewardHint"), "");
  // Unlike the interstitial, the rewarded video can be closed right away, at the price of ending
  // as Skipped.
  Click(CentreOf(_screen->closeButton()));
  EXPECT_FALSE(_ads->IsShowing());
  EXPECT_EQ(Finishes(), std::vector<ShowResult>{ShowResult::Skipped});

  Run(1.1);
  _ads->Show("Rewarded_Android");
  Run(4.0);
  // 10 seconds less the 4 that were watched.
  EXPECT_EQ(TextOf("Countdown"), "6");
  // A press anywhere else lands on the backdrop, never on the game underneath.
  Click({100, 100});
  EXPECT_TRUE(_ads->IsShowing());
  // 4.0 and 6.1 make 10.1 seconds, past the full 10. The caption changes from Skip to Close, and
  // closing now gives Finished.
  Run(6.1);
  EXPECT_EQ(TextOf("Caption"), "Close");
  EXPECT_EQ(TextOf("Countdown"), "");
  TapKey(Key::Escape);
  EXPECT_FALSE(_ads->IsShowing());
  EXPECT_EQ(Finishes(), (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(ScreensTest, TheGameServicesScreensListAndCloseWithBack) {
  _settings.Set(ServiceSettings::ACCOUNT_EMAIL, "mara@example.org");
  auto screen = std::make_unique<GameServicesScreen>();
  GameServicesScreen* view = screen.get();
  LocalGameServices services(std::nullopt, std::move(screen));
  // No callback is passed, as only the signed-in state matters here. The answer is due in the Poll
  // below, and the screens refuse to open for a player who is not signed in.
  services.SignIn(SignInPrompt::Always, {});
  services.Poll(0);
  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  EXPECT_EQ(TextOf("Row0"), "No achievements yet");
  EXPECT_EQ(Selected(), view->backButton()->gameObject());
  TapKey(Key::Escape);
  EXPECT_FALSE(view->IsOpen());

  services.UnlockAchievement("achievement_tailor");
  services.ReportScore("leaderboard_merit_point", 17);
  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  // Searching backwards from position 0 can only match at the very start, so this tests that the
  // row begins with the id, whatever follows it.
  EXPECT_EQ(TextOf("Row0").rfind("achievement_tailor", 0), 0u);
  Click(CentreOf(view->backButton()));
  EXPECT_FALSE(view->IsOpen());

  ASSERT_TRUE(services.ShowLeaderboardUI("leaderboard_merit_point"));
  Step();
  EXPECT_EQ(TextOf("Title"), "Leaderboard");
  EXPECT_EQ(TextOf("Row0"), "1.  mara   17");
  // The back button is selected when the screen opens, so OK presses it. With Escape and the click
  // above, this is the third way to close the screen.
  TapKey(Key::Select);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(ScreensTest, TheRatingDialogAnswersOnceAndBackMeansNotNow) {
  _settings.Set(ServiceSettings::REVIEW_SHOW_DIALOG, "true");
  auto screen = std::make_unique<ReviewDialogScreen>();
  ReviewDialogScreen* dialog = screen.get();
  LocalReviewFlow flow(std::move(screen));

  // The Poll fills in the ticket before it is launched. The launch callback writes to the caller's
  // variable, which therefore has to outlive the answer given in a later Poll.
  auto launch = [&](std::optional<ReviewErrorCode>& code) {
    ReviewInfo info;
    flow.RequestReviewFlow([&](const ReviewRequestResult& r) { info = r.Info; });
    flow.Poll(0);
    flow.LaunchReviewFlow(info, [&](ReviewErrorCode c) { code = c; });
    Step();
  };

  std::optional<ReviewErrorCode> first;
  launch(first);
  ASSERT_TRUE(dialog->IsOpen());
  EXPECT_EQ(Selected(), dialog->button(0)->gameObject());  // "Not now"
  Click(CentreOf(dialog->button(4)));
  // The dialog closes with the click itself, but the launch is answered only in the Poll that
  // follows.
  EXPECT_FALSE(dialog->IsOpen());
  flow.Poll(0);
  EXPECT_EQ(first, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("4 stars"));

  std::optional<ReviewErrorCode> second;
  launch(second);
  ASSERT_TRUE(dialog->IsOpen());
  TapKey(Key::Escape);
  EXPECT_FALSE(dialog->IsOpen());
  flow.Poll(0);
  EXPECT_EQ(second, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("declined"));

  // With the remote alone: up from "Not now" to the stars, right along them, OK.
  std::optional<ReviewErrorCode> third;
  launch(third);
  TapKey(Key::Up);
  engine::GameObject* star = Selected();
  ASSERT_NE(star, dialog->button(0)->gameObject());
  TapKey(Key::Right);
  ASSERT_NE(Selected(), star);
  // The name is copied before the answer, because the dialog and its selection may be gone
  // afterwards.
  const std::string chosen = Selected()->name();
  TapKey(Key::Return);
  flow.Poll(0);
  EXPECT_EQ(third, ReviewErrorCode::NoError);
  // The object's name carries its star count after the first five characters, and substr(5) cuts
  // that out. Renaming the star buttons would break this check.
  EXPECT_TRUE(_log.Contains("answered with " + chosen.substr(5) + " stars"));
  EXPECT_EQ(_gameClicks, 0);
}

}  // namespace
