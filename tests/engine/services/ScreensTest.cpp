/*
 * Runs the real overlay screens for house advertisements, achievements, leaderboards and the
 * rating dialog in a headless engine, and works them with simulated keys and pointer presses. The
 * base fixture puts a button across the whole game screen under the overlays, so a press that
 * leaks through is counted and fails the test. Input takes effect only as frames are stepped,
 * while ads, sign-in and review answers move on only when their own Poll is called, so the tests
 * have to drive both. Labels and buttons are found by object name, which ties these tests to the
 * names the screens give them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/platform/Screen.h"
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

// Keeps the result of each finished ad in order of arrival and ignores the other events. The list
// is written and read under one lock, and Results hands out a copy, so a later finish cannot
// change a list that is being compared.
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
    engine::render::Install(Engine());
    engine::input::Install(Engine());
    Engine().AddSystem<engine::EventSystemDriver>();
    // The game's own screen, under the overlays.
    engine::GameObject::Create("GameEventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::CreateUI("GameCanvas")->AddComponent<engine::Canvas>();
    engine::GameObject* play = engine::GameObject::CreateUI("PlayButton", canvas->transform());
    // Stretched over the whole canvas, so a press at any point that no overlay catches counts as a
    // game click.
    play->rectTransform()->StretchToParent();
    play->AddComponent<engine::Image>();
    play->AddComponent<engine::Button>()->onClick.AddListener([this] { ++_gameClicks; });
  }

  static std::string TextOf(const std::string& objectName) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
      if (text->gameObject()->name() == objectName) return text->text();
    return "<none>";
  }
  // The centre goes to Click without conversion, so it relies on world units of the canvas
  // matching screen pixels.
  static engine::Vec2 CentreOf(engine::Button* button) {
    return button->gameObject()->rectTransform()->worldRect().center();
  }
  // Press and release each get a frame of their own; without the step between them no frame would
  // see the pointer down.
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
  static engine::GameObject* Selected() {
    auto* events = engine::EventSystem::Current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  // Every label of the open overlay reads from across a room (titles larger still), and
  // nothing of it, label or button, lies in the outer 5 % a television may crop.
  static void ExpectReadableInsideTheSafeArea(const std::string& overlay) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Half a pixel of tolerance absorbs rounding. At 1920 by 1080 the 5 % margins are 96 and 54,
    // so x may run from 95.5 to 1824.5 and y from 53.5 to 1026.5.
    auto expectInside = [&](engine::GameObject* go) {
      const engine::Rect r = go->rectTransform()->worldRect();
      EXPECT_GE(r.xMin(), 0.05f * w - 0.5f);
      EXPECT_LE(r.xMax(), 0.95f * w + 0.5f);
      EXPECT_GE(r.yMin(), 0.05f * h - 0.5f);
      EXPECT_LE(r.yMax(), 0.95f * h + 0.5f);
    };
    int labels = 0;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
      // Labels are matched by the name of their root object, which leaves out the game's own
      // canvas under the overlay.
      if (text->transform()->root()->gameObject()->name() != overlay) continue;
      SCOPED_TRACE(text->gameObject()->name() + " \"" + text->text() + "\"");
      ++labels;
      // A best-fit label may shrink down to its minimum size, so that is the size to judge; other
      // labels are drawn at their font size.
      const int smallest =
          text->resizeTextForBestFit() ? text->resizeTextMinSize() : text->fontSize();
      EXPECT_GE(smallest, ServiceScreen::MIN_TEXT_SIZE);
      if (text->gameObject()->name() == "Title") {
        EXPECT_GE(text->fontSize(), 40);
      }
      // An empty label draws nothing, so its place does not matter.
      if (!text->text().empty()) expectInside(text->gameObject());
    }
    // Without this, a misspelt overlay name or a closed overlay would match nothing and pass.
    EXPECT_GT(labels, 0);
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
      if (button->transform()->root()->gameObject()->name() == overlay)
        expectInside(button->gameObject());
    }
  }

  services_test::SettingsScope _settings;
  testing_support::LogCapture _log;
  int _gameClicks = 0;
};

class HouseAdScreenTest : public ScreensTest {
 protected:
  HouseAdScreenTest() {
    // The durations are set before LocalAds is created. The interstitial runs 5 s and can be
    // closed after 3, and the rewarded video runs 10 s.
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_SECONDS, "5");
    _settings.Set(ServiceSettings::ADS_INTERSTITIAL_CLOSE_AFTER, "3");
    _settings.Set(ServiceSettings::ADS_REWARDED_SECONDS, "10");
    auto screen = std::make_unique<HouseAdScreen>();
    // Taken before the move, since LocalAds owns the screen from then on; _screen is valid only as
    // long as _ads.
    _screen = screen.get();
    _ads = std::make_unique<LocalAds>(std::move(screen));
    _ads->AddListener(&_finishes);
    _ads->Initialize("1234567", true);
  }
  // Runs before any member is destroyed, so the listener is removed while both it and the ads
  // still exist.
  ~HouseAdScreenTest() override { _ads->RemoveListener(&_finishes); }

  // The ads are polled by hand here, alongside the frames.
  void Run(double seconds) {
    // The small margin stops rounding in the summed frame times from adding a frame: a t that ends
    // a hair below the requested time would otherwise pass the test once more.
    for (double t = 0; t < seconds - 1e-9; t += FRAME) {
      Step();
      _ads->Poll(FRAME);
    }
  }
  // Flushes first, so that finishes still waiting for delivery are in the list when it is read.
  std::vector<ShowResult> Finishes() {
    _ads->FlushCallbacks();
    return _finishes.Results();
  }

  FinishRecorder _finishes;
  HouseAdScreen* _screen = nullptr;
  std::unique_ptr<LocalAds> _ads;
};

TEST_F(HouseAdScreenTest, TheInterstitialClosesWithTheRemoteOnceItsCountdownAllows) {
  Run(1.1);
  _ads->Show("Interstitial_Android");
  Run(0.1);
  ASSERT_TRUE(_screen->IsOpen());
  EXPECT_EQ(TextOf("Title"), "Grimsew");
  // About 4.9 s remain after 0.1 s, and the countdown shows 5, so it rounds up.
  EXPECT_EQ(TextOf("Countdown"), "5");
  EXPECT_NE(TextOf("Label").find("Test mode"), std::string::npos);
  // The close button is selected from the start but cannot be pressed yet.
  EXPECT_EQ(Selected(), _screen->closeButton()->gameObject());
  EXPECT_FALSE(_screen->closeButton()->interactable());
  // TapKey steps frames without polling the ads, so the ad stays at 0.1 s, well before the 3 s at
  // which closing is allowed. Neither key may have an effect.
  TapKey(Key::Escape);
  TapKey(Key::Return);
  EXPECT_TRUE(_ads->IsShowing());

  Run(3.0);
  EXPECT_TRUE(_screen->closeButton()->interactable());
  TapKey(Key::Select);  // the remote's OK presses the selected close button
  EXPECT_FALSE(_ads->IsShowing());
  EXPECT_FALSE(_screen->IsOpen());
  // Closed after about 3.1 s of 5, so the ad counts as skipped even though the button was already
  // enabled.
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
  Click(CentreOf(_screen->closeButton()));
  EXPECT_FALSE(_ads->IsShowing());
  EXPECT_EQ(Finishes(), std::vector<ShowResult>{ShowResult::Skipped});

  Run(1.1);
  _ads->Show("Rewarded_Android");
  Run(4.0);
  // 10 s less the 4 s watched.
  EXPECT_EQ(TextOf("Countdown"), "6");
  // A press anywhere else lands on the backdrop, never on the game underneath.
  Click({100, 100});
  EXPECT_TRUE(_ads->IsShowing());
  // Brings the total to 10.1 s, just past the full length, so the caption changes and closing now
  // counts as finished.
  Run(6.1);
  EXPECT_EQ(TextOf("Caption"), "Close");
  EXPECT_EQ(TextOf("Countdown"), "");
  TapKey(Key::Escape);
  EXPECT_FALSE(_ads->IsShowing());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Finishes(), (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(HouseAdScreenTest, EveryWayOfClosingTellsWatchedFromSkipped) {
  struct Case {
    const char* placement;
    double watched;
    Key key;
    ShowResult expected;
  };
  // The interstitial's close button wakes after 3 s of its 5; the rewarded video's at once.
  const Case cases[] = {
      {"Interstitial_Android", 3.5, Key::Escape, ShowResult::Skipped},
      {"Interstitial_Android", 3.5, Key::Select, ShowResult::Skipped},
      {"Interstitial_Android", 5.2, Key::Escape, ShowResult::Finished},
      {"Interstitial_Android", 5.2, Key::Return, ShowResult::Finished},
      {"Rewarded_Android", 0.5, Key::Escape, ShowResult::Skipped},
      {"Rewarded_Android", 9.5, Key::Select, ShowResult::Skipped},
      {"Rewarded_Android", 10.2, Key::Select, ShowResult::Finished},
      {"Rewarded_Android", 10.2, Key::Escape, ShowResult::Finished},
  };
  // The recorder is not cleared between cases, so the whole history is compared each time. A
  // finish that is reported twice, or not at all, fails in the case that caused it.
  std::vector<ShowResult> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " after " + std::to_string(c.watched) + " s");
    Run(1.1);  // the next advertisement loads
    _ads->Show(c.placement);
    Run(c.watched);
    ASSERT_TRUE(_screen->IsOpen());
    EXPECT_EQ(Selected(), _screen->closeButton()->gameObject());
    TapKey(c.key);
    EXPECT_FALSE(_ads->IsShowing());
    expected.push_back(c.expected);
    EXPECT_EQ(Finishes(), expected);
  }
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(HouseAdScreenTest, TheAdvertisementReadsFromAcrossTheRoomOnAPhoneAndATelevision) {
  for (const engine::Vec2 size : {engine::Vec2{2340, 1080}, engine::Vec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.x));
    // Set before the ad is shown, so the screen is laid out for this size. At 2340 wide the side
    // margins grow to 117 pixels.
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Run(1.1);
    _ads->Show("Rewarded_Android");
    Run(0.2);
    ASSERT_TRUE(_screen->IsOpen());
    ExpectReadableInsideTheSafeArea("HouseAdvertisement");
    TapKey(Key::Escape);
  }
  engine::Screen::SetSize(1920, 1080);
}

TEST_F(ScreensTest, TheListsNameWhatTheGameHandedOverNotItsIds) {
  _settings.Set(ServiceSettings::ACCOUNT_EMAIL, "mara@example.org");
  auto screen = std::make_unique<GameServicesScreen>();
  GameServicesScreen* view = screen.get();
  // No data directory is given, so nothing from an earlier run can appear in the lists.
  LocalGameServices services(std::nullopt, std::move(screen));
  GameServicesDisplayTable table;
  table.Achievements = {{"CgkIdollsA", "A Full Shelf", "Bring all 7 dolls home.", ""},
                        {"CgkIsewnB", "The Tailor", "Sew 100 parts.", ""},
                        {"CgkIwokeC", "It Saw You", "Let the dolls wake 10 times.", ""}};
  table.Leaderboards = {{"CgkIbestD", "Most merit points in one night", "merit points", ""}};
  services.SetDisplayTable(table);
  services.SignIn(SignInPrompt::Always, {});
  services.Poll(0);
  services.UnlockAchievement("CgkIsewnB");
  // Unlocked once under an id the game no longer names: still listed, by its id (unlocks of
  // the same second list in the order of their ids).
  services.UnlockAchievement("CgkIzretired");
  services.ReportScore("CgkIbestD", 17);

  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  // Counts only achievements in the game's table: the retired id is unlocked and gets a row but is
  // left out of both numbers.
  EXPECT_EQ(TextOf("Subtitle"), "1 of 3 unlocked");
  // Earned first, then the locked ones in the game's order, each with how it is earned.
  EXPECT_EQ(TextOf("Row0Name"), "The Tailor");
  EXPECT_EQ(TextOf("Row0Detail"), "Sew 100 parts.");
  EXPECT_NE(TextOf("Row0Value"), "Locked");
  // Both unlocks normally fall in the same second, and "CgkIsewnB" sorts before "CgkIzretired", so
  // the tailor comes first.
  EXPECT_EQ(TextOf("Row1Name"), "CgkIzretired");
  EXPECT_EQ(TextOf("Row2Name"), "A Full Shelf");
  EXPECT_EQ(TextOf("Row2Value"), "Locked");
  EXPECT_EQ(TextOf("Row3Name"), "It Saw You");
  // Looks through every label, not just the rows, for the prefix that all the ids share; the
  // retired row alone may show it.
  for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
    if (text->gameObject()->name() != "Row1Name") {
      EXPECT_EQ(text->text().find("CgkI"), std::string::npos) << text->text();
    }
  }
  ExpectReadableInsideTheSafeArea("GameServicesScreen");
  TapKey(Key::Escape);
  EXPECT_FALSE(view->IsOpen());

  ASSERT_TRUE(services.ShowLeaderboardUI("CgkIbestD"));
  Step();
  EXPECT_EQ(TextOf("Subtitle"), "Most merit points in one night");
  EXPECT_EQ(TextOf("Row0Name"), "mara");
  // The unit comes from the table's leaderboard entry; without a table the value is the bare
  // number, as the next test shows.
  EXPECT_EQ(TextOf("Row0Value"), "17 merit points");
  ExpectReadableInsideTheSafeArea("GameServicesScreen");
  TapKey(Key::Return);
  EXPECT_FALSE(view->IsOpen());

  // More than fit: the last line counts the rest.
  for (int i = 0; i < 6; ++i)
    table.Achievements.push_back({"CgkIx" + std::to_string(i), "More", "", ""});
  services.SetDisplayTable(table);
  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  // The table now names 9 achievements and the retired id adds a tenth line. Rows 0 to 3 show the
  // first four, so row 4 counts the other 6 and there is no row 5.
  EXPECT_EQ(TextOf("Row4Name"), "+6 more");
  EXPECT_EQ(TextOf("Row5Name"), "<none>");
  TapKey(Key::Escape);
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(ScreensTest, TheGameServicesScreensListAndCloseWithBack) {
  _settings.Set(ServiceSettings::ACCOUNT_EMAIL, "mara@example.org");
  auto screen = std::make_unique<GameServicesScreen>();
  GameServicesScreen* view = screen.get();
  LocalGameServices services(std::nullopt, std::move(screen));
  services.SignIn(SignInPrompt::Always, {});
  services.Poll(0);
  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  EXPECT_EQ(TextOf("Row0Name"), "No achievements yet");
  // The back button is selected on opening, so the remote's OK closes the screen without any
  // moving about first.
  EXPECT_EQ(Selected(), view->backButton()->gameObject());
  TapKey(Key::Escape);
  EXPECT_FALSE(view->IsOpen());

  services.UnlockAchievement("achievement_tailor");
  services.ReportScore("leaderboard_merit_point", 17);
  ASSERT_TRUE(services.ShowAchievementsUI());
  Step();
  // Without the game's table an achievement can only go by its id.
  EXPECT_EQ(TextOf("Row0Name"), "achievement_tailor");
  EXPECT_NE(TextOf("Row0Value"), "");
  // This test closes the screen in three ways: with Escape, with a pointer press on the button,
  // and with the remote's OK.
  Click(CentreOf(view->backButton()));
  EXPECT_FALSE(view->IsOpen());

  ASSERT_TRUE(services.ShowLeaderboardUI("leaderboard_merit_point"));
  Step();
  EXPECT_EQ(TextOf("Title"), "Leaderboard");
  EXPECT_EQ(TextOf("Row0Lead"), "1");
  EXPECT_EQ(TextOf("Row0Name"), "mara");
  EXPECT_EQ(TextOf("Row0Value"), "17");
  TapKey(Key::Select);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(_gameClicks, 0);
}

TEST_F(ScreensTest, TheRatingDialogAnswersOnceAndBackMeansNotNow) {
  _settings.Set(ServiceSettings::REVIEW_SHOW_DIALOG, "true");
  auto screen = std::make_unique<ReviewDialogScreen>();
  ReviewDialogScreen* dialog = screen.get();
  LocalReviewFlow flow(std::move(screen));

  // Requests a review, polls so that info is filled, and only then launches with it. The launch
  // callback keeps a reference to code, so the caller's variable must live until the Poll that
  // delivers the answer.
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
  // Button 0 is "Not now" and button 4 gives four stars, as the log line below confirms.
  Click(CentreOf(dialog->button(4)));
  EXPECT_FALSE(dialog->IsOpen());
  flow.Poll(0);
  // An empty optional does not equal NoError, so this also checks that an answer arrived.
  EXPECT_EQ(first, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("4 stars"));

  std::optional<ReviewErrorCode> second;
  launch(second);
  ASSERT_TRUE(dialog->IsOpen());
  TapKey(Key::Escape);
  EXPECT_FALSE(dialog->IsOpen());
  flow.Poll(0);
  // Declining gives the same code as rating, so the caller cannot tell them apart; only the log
  // shows which one happened.
  EXPECT_EQ(second, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("declined"));

  // With the remote alone: up from "Not now" to the stars, right along them, OK.
  std::optional<ReviewErrorCode> third;
  launch(third);
  TapKey(Key::Up);
  // Which star Up lands on is left open. The test asks only that it is not "Not now" and that
  // Right moves on to another button.
  engine::GameObject* star = Selected();
  ASSERT_NE(star, dialog->button(0)->gameObject());
  TapKey(Key::Right);
  ASSERT_NE(Selected(), star);
  // Copied before Return answers the dialog, so the check below does not need the button to be
  // there still. The first five characters of the name are cut off to leave the number of stars.
  const std::string chosen = Selected()->name();
  TapKey(Key::Return);
  flow.Poll(0);
  EXPECT_EQ(third, ReviewErrorCode::NoError);
  EXPECT_TRUE(_log.Contains("answered with " + chosen.substr(5) + " stars"));
  EXPECT_EQ(_gameClicks, 0);
}

}  // namespace
