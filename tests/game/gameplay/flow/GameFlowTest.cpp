/*
 * Plays the whole game from scripts and checks its screens, popups, pausing, game overs and saved
 * progress. A GameRun starts the game on the test's data directory; its scripts tap, press and
 * wait, and between them the tests call the managers directly or step frames to reach states that
 * would take long to play to. Two runs on one directory stand for a restart, with the first in its
 * own scope so that it has ended before the second begins. Many tests first close the clue that
 * opens with a new doll, since it holds input and pauses the run.
 */
#include "app/driver/GameRun.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Text.h"
#include "game/core/Seams.h"
#include "game/data/DataSelf.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/flow/SewEffect.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/net/PolicyCopy.h"
#include "game/net/PopupPolicy.h"
#include "support/LogCapture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace app::test {

namespace {

// Looked up anew at each call, so it follows the current GameRun. A pointer kept from an earlier
// run would belong to a scene that has ended.
Velmo::GameManager* Game() {
  return engine::FindObjectOfType<Velmo::GameManager>(true);
}

/// Stands in for the game-over popup: records what the flow asks of it.
class FakeGameOverPopup : public engine::Behaviour, public Velmo::IGameOverPopup {
 public:
  std::string Info;
  // Counts showings and is never reset, so a test can tell one popup from the same popup shown
  // twice.
  int Shows = 0;
  bool Active = false;
  bool Disabled = false;
  void SetInfoText(const std::string& text) override { Info = text; }
  // Takes effect at once, without a fade, so tests can check it right after the call that caused
  // it.
  void Show() override {
    ++Shows;
    Active = true;
  }
  void Close() override { Active = false; }
  bool IsActive() const override { return Active; }
  void ReviveExpire() override {}
  // The end of an ad counts as another showing and raises Shows as well.
  void GameOverAdIsDone() override { Show(); }
  void DisableButtons() override { Disabled = true; }
};

/// Closes the clue a doll opens when it arrives.
const std::string CLOSE_CLUE = R"(
  wait until popups == PopupClue within 400
  wait 30
  press Escape
  wait until input == true
  wait until shown == 0
)";
/// Starts a run and closes the first clue.
const std::string START_RUN = "tap @PlayButton\n" + CLOSE_CLUE;

}  // namespace

class GameFlowTest : public GameRunTest {};

TEST_F(GameFlowTest, StartUpLandsOnTheMainMenuWithOnlyItsScreenShown) {
  GameRun run(dir);
  run.Play(R"(
    expect scene == true
    expect screen == MainMenu
    expect popupcount == 0
    expect input == false
    expect doll == -1
    expect wanted == ""
  )");
  auto* status = Game()->GetGameStatusManager();
  // The script reads the current screen as a single name; the four roots are checked one by one
  // because a screen left active behind another would not show up in that name.
  EXPECT_TRUE(status->MainMenuUI->activeSelf());
  EXPECT_FALSE(status->MainGameUI->activeSelf());
  EXPECT_FALSE(status->GalleryUI->activeSelf());
  EXPECT_FALSE(status->OptionUI->activeSelf());
}

namespace {

// Null when the current world has no object of that name, so callers test the result before using
// it.
engine::RectTransform* Named(const char* name) {
  engine::GameObject* go = engine::World::Current().Find(name);
  return go ? go->rectTransform() : nullptr;
}

// Touching edges count as inside: a control that fills its panel exactly passes.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() &&
         inner.yMin() >= outer.yMin() && inner.yMax() <= outer.yMax();
}

// Ends with the privacy page open, which is where the script that asks for the policy has to
// start.
const std::string OPEN_PRIVACY = R"(
  wait until loading == false within 600
  tap @OptionButton
  wait until screen == Option
  wait 30
  tap @PrivacyButton
  wait 30
)";

/// Asks for the policy with no service to answer: the channel says so
/// first, and its notice is closed.
const std::string ASK_FOR_THE_POLICY_OFFLINE = R"(
  tap @PolicyButton
  wait until popups == PopupInfo within 1800
  wait 40
  tap @CloseButton
  wait until shown == 0
  wait 10
)";

}  // namespace

// The page's controls and its OK all sit on its panel.
TEST_F(GameFlowTest, ThePrivacyPagesOkIsInsideItsPanel) {
  GameRun run(dir);
  run.Play(OPEN_PRIVACY);
  engine::RectTransform* panel = Named("PrivacySettings");
  ASSERT_NE(panel, nullptr);
  // World rectangles put the panel and its controls in one coordinate system, wherever each sits
  // in the hierarchy.
  const engine::Rect outer = panel->worldRect();
  for (const char* name : {"PrivacyCloseButton", "PolicyButton", "PersonalDataButton",
                           "ConsentToggle", "PolicyNote"}) {
    SCOPED_TRACE(name);
    engine::RectTransform* control = Named(name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(Inside(control->worldRect(), outer));
  }
  // The OK is the lowest, under the policy and data buttons.
  EXPECT_LT(Named("PrivacyCloseButton")->worldRect().yMax(),
            Named("PolicyButton")->worldRect().yMin());
}

// Offline the policy still opens: on the copy kept from the last time it
// was fetched, or the one shipped with the game, marked as maybe out of date.
TEST_F(GameFlowTest, OfflineThePolicyOpensOnTheKeptCopyMarkedAsPossiblyOld) {
  GameRun run(dir);
  run.Play(OPEN_PRIVACY + ASK_FOR_THE_POLICY_OFFLINE);
  auto* policy = engine::FindObjectOfType<Velmo::PolicyUI>();
  ASSERT_NE(policy, nullptr) << "the policy panel did not open";
  ASSERT_TRUE(policy->OfflineNote);
  EXPECT_TRUE(policy->OfflineNote->activeInHierarchy());
  // Nothing has been fetched or kept in this run yet, so this gives the copy shipped with the
  // game.
  const std::string shipped = Velmo::PolicyCopy::Read();
  // Checks the content itself; the comparison below would also hold if both texts were empty.
  EXPECT_NE(shipped.find("Grimsew privacy policy"), std::string::npos) << shipped;
  EXPECT_EQ(policy->PolicyText->Text->text(), shipped);

  // A policy fetched once is what offline shows after it.
  run.Play("tap @PolicyCloseButton\nwait 10\n");
  // Takes the place of a successful fetch, which the test cannot make offline.
  Velmo::PolicyCopy::Keep("The policy as the service last sent it.");
  run.Play(ASK_FOR_THE_POLICY_OFFLINE);
  // Looked up again because the earlier pointer need not be valid after the panel was closed.
  policy = engine::FindObjectOfType<Velmo::PolicyUI>();
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->PolicyText->Text->text(), "The policy as the service last sent it.");
  EXPECT_TRUE(policy->OfflineNote->activeInHierarchy());
}

TEST_F(GameFlowTest, TheTutorialOverlayIsFittedToTheScreenWithThePartButtons) {
  GameRun run(dir, 1, true);
  // A phone wider than the design: both canvases take the screen's own size.
  engine::Screen::SetSize(2340, 1080);
  // Called directly because no frame is stepped between the size change and the checks.
  Game()->FitToScreen();
  const engine::CanvasScaler* overlay = Game()->TutorialOverlayCanvas.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject()->name(), "TutorialFrameCanvas");
  EXPECT_EQ(overlay->referenceResolution().x, 2340);
  EXPECT_EQ(overlay->referenceResolution().y, 1080);
  ASSERT_NE(Game()->DollButtonCanvas.get(), nullptr);
  EXPECT_EQ(Game()->DollButtonCanvas->referenceResolution().x, 2340);
  // The screen size is global, so it is put back for whatever runs after this.
  engine::Screen::SetSize(1920, 1080);
}

TEST_F(GameFlowTest, AFirstLaunchOpensOnTheStoryAndTurnsItsPages) {
  GameRun run(dir, 1, true);
  // The number after the colon is the page. One press on a page still being typed must not turn
  // it, so the script needs two presses to get from page 1 to page 2.
  run.Play(R"(
    wait until story == PopupOpeningStory:1 within 300
    wait 60
    # The first press finishes the page being typed, the next turns it.
    tap @NextButton
    wait 30
    tap @NextButton
    wait until story == PopupOpeningStory:2 within 300
    expect screen == MainMenu
  )");
}

TEST_F(GameFlowTest, MenuButtonsAndBackMoveBetweenTheScreens) {
  GameRun run(dir);
  // Options is left with Escape, the gallery once by its button and once with Back. The last line
  // makes sure that Back stopped at the main menu and did not go on to open the quit question.
  run.Play(R"(
    tap @OptionButton
    wait until screen == Option
    press Escape
    wait until screen == MainMenu
    tap @GalleryButton
    wait until screen == Gallery
    tap @BackButton
    wait until screen == MainMenu
    tap @GalleryButton
    wait until screen == Gallery
    press Back
    wait until screen == MainMenu
    expect popupcount == 0
  )");
  auto* status = Game()->GetGameStatusManager();
  EXPECT_TRUE(status->MainMenuUI->activeSelf());
  EXPECT_FALSE(status->GalleryUI->activeSelf());
  EXPECT_FALSE(status->OptionUI->activeSelf());
}

TEST_F(GameFlowTest, BackOnTheMainMenuAsksToQuitAndBackAgainKeepsPlaying) {
  GameRun run(dir);
  run.Play(R"(
    press Escape
    wait until popupcount == 1
    expect screen == MainMenu
    wait 30
    press Escape
    wait until popupcount == 0
    wait 30
    expect screen == MainMenu
  )");
  // The popup closing could also mean that quitting was confirmed; this shows that the second
  // Escape was taken as a no.
  EXPECT_FALSE(run.Engine().quitRequested());
}

TEST_F(GameFlowTest, PlaySlidesADollOntoTheTableAndTheClueHoldsInputUntilClosed) {
  GameRun run(dir);
  // The doll is chosen before it reaches the table, so its id is valid while ontable is still
  // false. Input and the wanted part come only once the clue is closed.
  run.Play(R"(
    tap @PlayButton
    wait until screen == MainGame
    expect doll >= 0
    expect ontable == false
    wait until ontable == true within 300
    # The first clue opens by itself and holds the game.
    wait until popups == PopupClue
    expect paused == true
    expect input == false
    wait 30
    press Escape
    wait until popupcount == 0
    expect paused == false
    expect input == true
    expect wanted != ""
    expect needle == false
  )");
  EXPECT_FALSE(Game()->GetGameStatusManager()->MainMenuUI->activeSelf());
}

TEST_F(GameFlowTest, PauseFreezesGameTimeButThePausePopupStillAnswers) {
  GameRun run(dir);
  // The first Escape closes the clue and the second one opens the pause popup. Without the wait
  // for shown == 0 between them, the second could arrive while the clue is still on its way out.
  run.Play(R"(
    tap @PlayButton
    wait until popups == PopupClue within 400
    wait 30
    press Escape
    wait until input == true
    wait until shown == 0
    press Escape
    wait until popups == PopupPause
    expect paused == true
    expect timescale == 0
    expect input == false
  )");
  const double frozen = engine::Time::time();
  run.Step(60);
  // Compared exactly, because a time scale of 0 adds nothing at all, however many frames pass.
  EXPECT_EQ(engine::Time::time(), frozen);
  // The gate is off while paused: the pause button's own press does nothing
  // more, and Back is the pause popup's (it resumes).
  run.Play(R"(
    press Escape
    wait until popupcount == 0
    expect paused == false
    expect timescale == 1
    expect input == true
  )");
  run.Step(30);
  // More than 0.4 seconds in 30 steps needs over 0.013 per step, so this fails if time stays
  // frozen or goes on at a much reduced scale.
  EXPECT_GT(engine::Time::time(), frozen + 0.4);
}

TEST_F(GameFlowTest, LeavingAPausedRunForTheMainMenuRemovesTheDollAndRestoresTime) {
  GameRun run(dir);
  // ConfirmButton on the pause popup leaves for the main menu. Starting a second run afterwards
  // shows that neither the frozen time nor the removed doll was carried over.
  run.Play(R"(
    tap @PlayButton
    wait until popups == PopupClue within 400
    wait 30
    press Escape
    wait until input == true
    wait until shown == 0
    tap @PauseButton
    wait until popups == PopupPause
    wait 30
    tap @ConfirmButton
    wait until screen == MainMenu
    wait until popupcount == 0
    expect timescale == 1
    expect paused == false
    expect doll == -1
    wait 30
    tap @PlayButton
    wait until screen == MainGame
    expect doll >= 0
  )");
}

TEST_F(GameFlowTest, LosingTheWindowPausesARunInPlayButNotTheMenus) {
  GameRun run(dir);
  auto* platform = engine::Platform::Current();
  ASSERT_NE(platform, nullptr);
  // Sent on the main menu, where there is no run to pause; the script below checks that before it
  // starts one.
  platform->focusLost.Invoke();
  run.Play(
      "expect paused == false\nexpect popupcount == 0\ntap @PlayButton\nwait until popups == "
      "PopupClue\n");
  // The clue holds the run already: nothing more to pause.
  platform->enteredBackground.Invoke();
  run.Play(
      "expect popups == PopupClue\nwait 30\npress Escape\nwait until input == true\nwait until "
      "shown == 0\n");
  // The clue is gone and input is back on, so the same signal now opens the pause popup.
  platform->focusLost.Invoke();
  run.Play("wait until popups == PopupPause\nexpect timescale == 0\n");
}

TEST_F(GameFlowTest, TheGameplayInterfaceHidesAndShowsAsAWhole) {
  GameRun run(dir);
  run.Play("tap @PlayButton\nwait until screen == MainGame\n");
  auto* ui = Game()->GetGameStatusManager()->GameplayUI.get();
  ASSERT_NE(ui, nullptr);
  // Called on the interface itself, with two steps before each check to let the change take
  // effect.
  ui->HideGameplayUI();
  run.Step(2);
  EXPECT_FALSE(ui->IsShown());
  ui->ShowGameplayUI();
  run.Step(2);
  EXPECT_TRUE(ui->IsShown());
}

TEST_F(GameFlowTest, APauseWhileTheGateIsOffDoesNothing) {
  GameRun run(dir);
  // Stops as soon as the screen changes, because the clue that opens later pauses the run by
  // itself and would blur the check.
  run.Play(R"(
    tap @PlayButton
    wait until screen == MainGame
  )");
  auto* status = Game()->GetGameStatusManager();
  status->GetPauseButton()->IsOn = false;
  // With the gate off the click returns without touching either the pause state or the time scale.
  status->PauseButtonClicked();
  EXPECT_FALSE(status->GetPause());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  status->GetPauseButton()->IsOn = true;
  // With the gate on the same call pauses, which shows that the gate alone made the difference.
  status->PauseButtonClicked();
  EXPECT_TRUE(status->GetPause());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // PauseGame switched the gate off, so a second press cannot toggle.
  status->PauseButtonClicked();
  EXPECT_TRUE(status->GetPause());
}

TEST_F(GameFlowTest, AFullBarWithoutTheLaterPopupsEndsTheRunOnTheMainMenuOnce) {
  testing_support::LogCapture log;
  GameRun run(dir);
  run.Play(R"(
    tap @PlayButton
    wait until popups == PopupClue within 400
    wait 30
    press Escape
    wait until input == true
    wait until shown == 0
  )");
  auto* status = Game()->GetGameStatusManager();
  // Without the later pieces of a game over the run must still end.
  status->PopupGameOver = nullptr;
  status->JumpscareManager = nullptr;
  auto* data = Game()->GetGameDataManager();
  // The counter is compared with its value at this point rather than with a fixed number.
  const int before = data->GameOverCounter;
  // A wrong part fills the bar: straight on, no fail effect; a second full
  // bar in the same frame is the same game over.
  status->AngryBar->AddBarAmount(1000, 0);
  status->AngryBar->AddBarAmount(1000, 0);
  // Checked before any frame is stepped: the game over is counted inside AddBarAmount, and the
  // second full bar finds it already under way.
  EXPECT_EQ(data->GameOverCounter, before + 1);
  run.Play(R"(
    wait until screen == MainMenu
    expect gameover == false
    expect anger == 0
    expect doll == -1
  )");
  // The run reaches the main menu without a popup, and the missing one is reported once in spite
  // of the two full bars.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No game-over popup in the scene"), 1);
}

TEST_F(GameFlowTest, AHoleMistakeThatFillsTheBarPlaysTheFailEffectFirst) {
  GameRun run(dir);
  run.Play(R"(
    tap @PlayButton
    wait until popups == PopupClue within 400
    wait 30
    press Escape
    wait until input == true
    wait until shown == 0
  )");
  auto* status = Game()->GetGameStatusManager();
  status->PopupGameOver = nullptr;
  status->JumpscareManager = nullptr;
  // The second argument separates the kinds of mistake: 0, a wrong part, goes straight on, while
  // 1, a hole mistake, plays the fail effect first.
  status->AngryBar->AddBarAmount(1000, 1);
  EXPECT_TRUE(status->GetGameOverStatus());
  EXPECT_TRUE(status->FailEffect->gameObject()->activeInHierarchy());
  // The gate goes off together with the effect, so the player cannot pause in the middle of the
  // game over.
  EXPECT_FALSE(status->GetPauseButton()->IsOn);
  run.Play(R"(
    expect gameover == true
    wait until screen == MainMenu within 300
  )");
  // The effect has to be switched off again, or it would still be showing when the next run
  // starts.
  EXPECT_FALSE(status->FailEffect->gameObject()->activeInHierarchy());
  EXPECT_EQ(Game()->GetGameDataManager()->GameOverCounter, 1);
}

TEST_F(GameFlowTest, AGameOverShowsItsPopupAndRetryStartsAFreshRunWithANewDoll) {
  testing_support::LogCapture log;
  GameRun run(dir);
  auto* status = Game()->GetGameStatusManager();
  // Added to the status manager's own object, so it lives as long as the manager that points to
  // it.
  auto* popup = status->gameObject()->AddComponent<FakeGameOverPopup>();
  status->PopupGameOver = popup;
  // With no jumpscare to play, the popup follows the full bar within the same call, and Shows can
  // be checked at once.
  status->JumpscareManager = nullptr;
  run.Play(START_RUN);
  status->AngryBar->AddBarAmount(1000, 0);
  EXPECT_EQ(popup->Shows, 1);
  EXPECT_EQ(popup->Info, "MERIT POINT: 0");
  // A second fatal mistake while the popup is up changes nothing.
  status->AngryBar->AddBarAmount(1000, 0);
  EXPECT_EQ(popup->Shows, 1);
  EXPECT_EQ(Game()->GetGameDataManager()->GameOverCounter, 1);
  // Set by hand, because no revive takes place here; Retry has to clear it so that the new run
  // starts without a used revive.
  status->HasRevived = true;
  status->RetryButtonClicked();
  EXPECT_FALSE(status->GetHasRevived());
  EXPECT_TRUE(popup->Disabled);
  EXPECT_FALSE(popup->Active);
  run.Play(R"(
    expect gameover == false
    expect anger == 0
    expect merit == 0
    expect screen == MainGame
    wait until popups == PopupClue within 400
  )");
  // The first game over ever is odd: no review was asked for.
  EXPECT_EQ(log.Count("review flow"), 0);

  // The script above has already waited for this clue to open, so only the closing part is needed.
  run.Play("wait 30\npress Escape\nwait until input == true\nwait until shown == 0\n");
  status->AngryBar->AddBarAmount(1000, 0);
  EXPECT_EQ(popup->Shows, 2);
  // The second game over is left through the main menu and not with Retry, so its even count does
  // not lead to a review request.
  status->MainMenuButtonClicked();
  run.Play(R"(
    expect screen == MainMenu
    expect doll == -1
    expect gameover == false
  )");
  run.Play(START_RUN);
  status->AngryBar->AddBarAmount(1000, 0);
  status->RetryButtonClicked();
  run.Step(5);
  // Retries after the first and third game overs ask for no review.
  EXPECT_EQ(log.Count("review flow"), 0);
  // One game over ended with Retry, one through the main menu and one with Retry again, each
  // counted once.
  EXPECT_EQ(Game()->GetGameDataManager()->GameOverCounter, 3);
}

TEST_F(GameFlowTest, TheReviewIsAskedForAfterTheSecondGameOver) {
  testing_support::LogCapture log;
  GameRun run(dir);
  auto* status = Game()->GetGameStatusManager();
  auto* popup = status->gameObject()->AddComponent<FakeGameOverPopup>();
  status->PopupGameOver = popup;
  status->JumpscareManager = nullptr;
  run.Play(START_RUN);
  status->AngryBar->AddBarAmount(1000, 0);
  status->RetryButtonClicked();
  run.Play(CLOSE_CLUE);
  // The first Retry comes with the counter at 1, which is odd, so nothing may have been asked yet.
  EXPECT_EQ(log.Count("Get review flow"), 0);
  status->AngryBar->AddBarAmount(1000, 0);
  EXPECT_EQ(Game()->GetGameDataManager()->GameOverCounter, 2);
  status->RetryButtonClicked();
  // The review flow answers later than the click, so some frames have to pass before the log is
  // read.
  run.Step(30);
  // Whether the platform grants the review is left open. Success and failure each log one line,
  // and the sum of 1 means that it was asked for exactly once.
  EXPECT_EQ(log.Count("Get review flow success. Error code: NoError") +
                log.Count(engine::LogLevel::Warning, "Get review flow failed"),
            1);
}

TEST_F(GameFlowTest, TheSameSeedDrawsTheSameDoll) {
  int first = -1;
  {
    GameRun run(dir, 42);
    run.Play("tap @PlayButton\nwait until screen == MainGame\n");
    first = run.State().DollId;
  }
  // The first run leaves saved progress behind. Emptying the directory gives the second the same
  // starting point, so that the seed alone decides the doll.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  GameRun again(dir, 42);
  again.Play("tap @PlayButton\nwait until screen == MainGame\n");
  EXPECT_EQ(again.State().DollId, first);
  // Two runs that drew no doll would both report -1 and still be equal; this rules that out.
  EXPECT_GE(first, 0);
}

TEST_F(GameFlowTest, ProgressSurvivesARestartThroughTheEncipheredTables) {
  {
    GameRun run(dir);
    run.Play("expect screen == MainMenu\n");
    auto* data = Game()->GetGameDataManager();
    // The three numbers differ, so a value saved under the wrong field would be noticed after the
    // restart.
    data->UpdateMeritPoint(5);
    data->UpdateObtainedDollsId(3);
    data->UpdateGameOverCounter(2);
  }
  // Nothing of the progress is readable in the stored file.
  std::string stored;
  // Goes through the whole directory, so a backup or temporary file holding plain text would be
  // caught as well.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    stored += text.str();
  }
  // Without this check the two searches below would also pass if nothing had been saved.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("TotalMeritPoint"), std::string::npos);
  EXPECT_EQ(stored.find("ObtainedDollsId"), std::string::npos);

  GameRun again(dir);
  again.Play("expect screen == MainMenu\n");
  // Fetched from the new run; the pointer used in the block above went with the first one.
  auto* data = Game()->GetGameDataManager();
  EXPECT_EQ(data->TotalMeritPoint, 5);
  EXPECT_EQ(data->GameOverCounter, 2);
  ASSERT_EQ(data->ObtainedDollsId.size(), 1u);
  EXPECT_EQ(data->ObtainedDollsId[0], 3);
}

TEST_F(GameFlowTest, OptionSlidersKeepTheirVolumesAcrossARestart) {
  {
    // The thread is 600 wide, so a tap at 952 sets (952 - 730) / 600 = 0.37 and one at 1210 sets
    // (1210 - 730) / 600 = 0.80. The script shows volumes in percent and the saved record holds
    // fractions, hence 36 to 38 here and 0.37 after the restart.
    GameRun run(dir);
    // The thread of the effects slider runs from x 730 to 1330 at y 510;
    // the music slider's 160 pixels lower.
    run.Play(R"(
      tap @OptionButton
      wait until screen == Option
      tap 952,510
      wait 2
      expect sfx >= 36
      expect sfx <= 38
      tap 1210,670
      wait 2
      expect bgm >= 79
      expect bgm <= 81
      tap @BackButton
      wait until screen == MainMenu
    )");
  }
  GameRun again(dir);
  auto* self = Velmo::DataSelf::GetInstance();
  ASSERT_TRUE(self->Device);
  // Allows a little over one percent, which covers the rounding of a tap to a slider position.
  EXPECT_NEAR(self->Device->SFX, 0.37, 0.011);
  EXPECT_NEAR(self->Device->BGM, 0.80, 0.011);
  // Checks the game's own values too, since a record that loads well could still fail to be
  // applied to the volumes.
  again.Play(R"(
    expect sfx >= 36
    expect sfx <= 38
    tap @OptionButton
    wait until screen == Option
    expect bgm >= 79
  )");
}

}  // namespace app::test
