#include "app/driver/GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/narrative/PopupStory.h"
#include "game/tutorial/GameTutorialManager.h"
#include "game/tutorial/PopupTutorial.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialDotManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/popup/Phrase.h"
#include "support/LogCapture.h"

#include <cstdlib>

namespace app::test {
namespace {

Velmo::GameManager* Game() {
  return engine::FindObjectOfType<Velmo::GameManager>(true);
}
Velmo::GameTutorialManager* Tutorial() {
  return engine::FindObjectOfType<Velmo::GameTutorialManager>(true);
}
Velmo::TutorialManager* Kit() {
  return Velmo::Manager::GetInstance()->Tutorial.get();
}

/// Whether the text box draws its selected look (a television's highlight).
bool BoxLooksSelected() {
  // A missing manager, box, rect, image or sprite gives false, so false alone does not prove a
  // plain look. The television test also expects true at the box steps, which shows that all these
  // links exist.
  Velmo::TutorialBox* box = Tutorial() ? Tutorial()->PopupTutorialText.get() : nullptr;
  auto* image =
      box && box->BoxRect ? box->BoxRect->gameObject()->GetComponent<engine::Image>() : nullptr;
  auto selected = engine::Resources::Load<engine::Sprite>("Sprite/tutorial/TutorialBoxSelected");
  return image && selected && image->activeSprite() == selected;
}

/// Stands in for the opening story: closed at once, it begins the tutorial
/// as the real story's close does.
class ClosedStory : public engine::Behaviour, public Velmo::IOpeningStory {
 public:
  void Show() override { Game()->GetGameStatusManager()->ShowTutorial(); }
};

// A first launch: the opening story the scene shows is closed, which
// begins the tutorial; a scene without one gets a stand-in.
void BeginTutorial() {
  Velmo::GameStatusManager* status = Game()->GetGameStatusManager();
  if (auto* story = dynamic_cast<Velmo::PopupStory*>(status->PopupOpeningStory.get())) {
    story->Close();
    return;
  }
  status->PopupOpeningStory = status->gameObject()->AddComponent<ClosedStory>();
  status->SetFirstTimePlayingAndTutorialStatus(true, 0);
}

// Steps 1001 and 1002 each end with one tap on the box. The script stops as soon as 1003 begins,
// since that step waits for play and not for a tap.
const std::string TO_STEP_THREE = R"(
  wait until tutorial == 1001 within 400
  wait 5
  tap @Box
  wait until tutorial == 1002
  wait 5
  tap @Box
  wait until tutorial == 1003
)";
// Closing the clue with Escape ends 1003 and tapping the head part ends 1004. The string is joined
// during static initialization, which follows the order of definition within a file, so it must
// stay below TO_STEP_THREE.
const std::string TO_STEP_FIVE = TO_STEP_THREE + R"(
  wait until popups == PopupClue within 100
  wait 30
  press Escape
  wait until tutorial == 1004
  wait 30
  tap @PartButtonHead
  wait until tutorial == 1005 within 900
)";

}  // namespace

// GRIMSEW_KEEP_TEST_DATA keeps the saved games for a look.
class GameTutorialTest : public GameRunTest {};

// Walks all thirteen steps on a phone. The box is tapped to leave 1001, 1002, 1005, 1006, 1009,
// 1011 and 1012. The sewing steps need a tap on SewButton at the right moment: `under` at 0 for
// 1007, at 1 for 1008 and at -1 for 1010. The tap made during 1010 with `under` at 0 therefore has
// to leave the step where it is.
TEST_F(GameTutorialTest,
       EachStepWaitsForItsTapOrItsGameplayEventAndTheFadeHandsOverToTheFirstDoll) {
  GameRun run(dir, 1, true);
  BeginTutorial();
  run.Play(TO_STEP_FIVE);
  // A finger on a phone never lights the box the way a remote's selection does.
  EXPECT_FALSE(BoxLooksSelected());
  // A tap on the box's place while the head is being sewn moves nothing.
  run.Play(R"(
    wait 5
    tap @Box
    wait until tutorial == 1006
    wait 5
    tap @Box
    wait until tutorial == 1007
    wait until under == 0 within 600
    tap @SewButton
    wait until tutorial == 1008 within 200
    wait until under == 1 within 600
    tap @SewButton
    wait until tutorial == 1009 within 200
    wait 5
    tap @Box
    wait until tutorial == 1010
    wait until under == 0 within 600
    tap @SewButton
    wait 20
    expect tutorial == 1010
    wait until under == -1 within 600
    tap @SewButton
    wait until tutorial == 1011 within 60
    wait 5
    tap @Box
    wait until tutorial == 1012
  )",
           6000);
  // Step 1012 is current here, one tap before the last step, and the stored status must still be
  // 0. A status written earlier would make a player who quits now miss the rest.
  Velmo::GameDataManager* data = Game()->GetGameDataManager();
  EXPECT_TRUE(Tutorial()->TutorialIsActive());
  EXPECT_EQ(data->TutorialStatus, 0) << "stored as done only at its end";
  // Step 1013 gets no input: it runs out while the script waits, and the first doll then lies on
  // the table. After that the tutorial is inactive, its own step is back at 0 and the stored
  // status turns to 1.
  run.Play(R"(
    wait 5
    tap @Box
    wait until tutorial == 1013
    wait 120
    wait until ontable == true within 400
    expect dollkey == "AlteredMimic"
    expect screen == MainGame
  )");
  EXPECT_FALSE(Tutorial()->TutorialIsActive());
  EXPECT_EQ(Tutorial()->CurrentTutorialStep, 0);
  EXPECT_EQ(data->TutorialStatus, 1);
}

TEST_F(GameTutorialTest, StepsThatWaitForPlayAreNotAdvancedByATap) {
  GameRun run(dir, 1, true);
  BeginTutorial();
  run.Play(TO_STEP_THREE);
  // These are the six steps that no tap on the box ends. The number is passed in, so all of them
  // can be asked while 1003 is current, and the refused calls must leave CurrentStep at 1003.
  for (int step : {1003, 1004, 1007, 1008, 1010, 1013}) EXPECT_FALSE(Kit()->CheckNextStep(step));
  EXPECT_EQ(Kit()->CurrentStep, 1003);
  // The second tap goes to a bare point of the screen and not to a named control, so 1004 must
  // stay; the other scripts leave that step through PartButtonHead.
  run.Play(R"(
    wait until popups == PopupClue within 100
    wait 30
    press Escape
    wait until tutorial == 1004
    wait 30
    tap 960,880
    wait 30
    expect tutorial == 1004
  )");
}

TEST_F(GameTutorialTest, ARestartDuringTheTutorialStartsItAgain) {
  {
    // The inner scope ends the first run before the second one opens the same directory, so the
    // second starts from what the first has stored.
    GameRun run(dir, 1, true);
    BeginTutorial();
    run.Play(TO_STEP_THREE);
    EXPECT_EQ(Game()->GetGameDataManager()->TutorialStatus, 0);
  }
  GameRun again(dir, 1, true);
  // BeginTutorial() is not called for this run: the stored status of 0 has to bring it to step
  // 1001 without the opening story being closed again.
  again.Play("wait until tutorial == 1001 within 400\nexpect screen == MainGame\n");
  EXPECT_TRUE(Tutorial()->TutorialIsActive());
}

// Gives an empty string both without an event system and without a selection, so the result can be
// compared directly with an expected name.
std::string SelectedName() {
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected ? selected->name() : "";
}

TEST_F(GameTutorialTest, OnATelevisionEachStepSelectsTheControlItPointsAtAndOkWorksThrough) {
  GameRun run(dir, 1, true);
  // Set before the tutorial begins, so that step 1001 already runs in television mode.
  engine::Settings::Get().Set(Velmo::Const::KEY_TV, "true");
  BeginTutorial();
  // Each step's selection, then OK (or Back on the clue) to go on.
  struct Case {
    int step;
    std::string selected;
    std::string next;
  };
  // Step 1013 has no row because it takes no input. The sewing rows wait for the same values of
  // `under` as the phone test before Return is pressed. At 1003 Return works on the selected
  // CloseButton, where the phone script pressed Escape.
  const std::vector<Case> cases = {
      {1001, "Box", "press Return"},
      {1002, "Box", "press Return"},
      {1003, "CloseButton", "press Return"},
      {1004, "PartButtonHead", "press Return"},
      {1005, "Box", "press Return"},
      {1006, "Box", "press Return"},
      {1007, "SewButton", "wait until under == 0 within 600\npress Return"},
      {1008, "SewButton", "wait until under == 1 within 600\npress Return"},
      {1009, "Box", "press Return"},
      {1010, "SewButton", "wait until under == -1 within 600\npress Return"},
      {1011, "Box", "press Return"},
      {1012, "Box", "press Return"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    run.Play("wait until tutorial == " + std::to_string(c.step) + " within 900\nwait 40\n");
    EXPECT_EQ(SelectedName(), c.selected);
    // The box waiting for OK shows that it holds the selection.
    EXPECT_EQ(BoxLooksSelected(), c.selected == "Box");
    run.Play(c.next + "\n");
  }
  run.Play("wait until tutorial == 1013\nwait 200\nwait until ontable == true within 400\n");
  EXPECT_FALSE(Tutorial()->TutorialIsActive());
  EXPECT_EQ(Game()->GetGameDataManager()->TutorialStatus, 1);
}

bool Shown(const engine::Ref<engine::Button>& button) {
  return button && button->gameObject()->activeSelf();
}

TEST_F(GameTutorialTest, TheHelpOpensFromTheOptionsOnItsFirstPageAndPagesThroughToFinish) {
  GameRun run(dir);
  run.Play(R"(
    tap @OptionButton
    wait until screen == Option
    wait 30
    tap @HelpButton
    wait until popups == PopupTutorial within 60
    wait 30
  )");
  auto* help = engine::FindObjectOfType<Velmo::PopupTutorial>(true);
  ASSERT_NE(help, nullptr);
  // Dots and pages are read by index up to 3 below, so a different page count has to stop the test
  // here.
  ASSERT_EQ(help->TutorialData.size(), 4u);
  EXPECT_EQ(help->CurrentTutorial, 0);
  EXPECT_TRUE(Shown(help->BackButton)) << "the tutorial is done for a returning player";
  EXPECT_FALSE(Shown(help->PreviousButton));
  EXPECT_TRUE(Shown(help->NextButton));
  EXPECT_FALSE(Shown(help->FinishButton));
  EXPECT_EQ(help->QuestionText->text(), Velmo::Phrase::Get("Help/Page1"));
  EXPECT_TRUE(help->TutorialDotManager->TutorialDots[0]->IsActive);
  // Three taps lead from page 0 to page 3, the last of four, where Next gives way to Finish and
  // the light moves from dot 0 to dot 3.
  run.Play("tap @NextButton\nwait 5\ntap @NextButton\nwait 5\ntap @NextButton\nwait 5\n");
  EXPECT_EQ(help->CurrentTutorial, 3);
  EXPECT_TRUE(Shown(help->FinishButton));
  EXPECT_FALSE(Shown(help->NextButton));
  EXPECT_TRUE(help->TutorialDotManager->TutorialDots[3]->IsActive);
  EXPECT_FALSE(help->TutorialDotManager->TutorialDots[0]->IsActive);
  run.Play("tap @FinishButton\nwait until popups == \"\" within 60\n");
  EXPECT_EQ(Game()->GetGameDataManager()->TutorialStatus, 1);
}

TEST_F(GameTutorialTest, HelpButtonsAndDotsFollowThePage) {
  GameRun run(dir);
  auto* help = engine::FindObjectOfType<Velmo::PopupTutorial>(true);
  ASSERT_NE(help, nullptr);
  // Not yet done: the popup opens by itself, with no way back but through.
  help->UpdateTutorialStatus(Velmo::PopupTutorial::NotYet);
  EXPECT_TRUE(help->IsPopupActive());
  EXPECT_FALSE(Shown(help->BackButton));
  help->Close();
  help->UpdateTutorialStatusVar(Velmo::PopupTutorial::Done);

  // With three pages there is one first, one middle and one last page, which covers each of the
  // three button layouts once.
  help->TutorialData.resize(3);
  help->Show();
  struct Case {
    int page;
    bool previous, next, finish;
  };
  const Case pages[] = {{0, false, true, false}, {1, true, true, false}, {2, true, false, true}};
  // The popup stays open between the cases and the pages rise, so the loop clicks Next not at all
  // for page 0 and once for each later case.
  for (const Case& c : pages) {
    SCOPED_TRACE(c.page);
    while (help->CurrentTutorial < c.page) help->NextButtonClicked();
    EXPECT_EQ(Shown(help->PreviousButton), c.previous);
    EXPECT_EQ(Shown(help->NextButton), c.next);
    EXPECT_EQ(Shown(help->FinishButton), c.finish);
  }
  help->PreviousButtonClicked();
  EXPECT_EQ(help->CurrentTutorial, 1);
  EXPECT_FALSE(Shown(help->FinishButton));
  EXPECT_TRUE(Shown(help->NextButton));
  help->Close();
  help->Show();
  EXPECT_EQ(help->CurrentTutorial, 0) << "every opening starts at the first page";

  // Dots: the asked one lights, the others dull; asked again nothing moves.
  Velmo::TutorialDotManager* dots = help->TutorialDotManager.get();
  dots->ActivateDotWithIndex(1);
  const engine::Color lit = dots->TutorialDots[1]->DotImage->color();
  for (size_t i = 0; i < dots->TutorialDots.size(); ++i)
    EXPECT_EQ(dots->TutorialDots[i]->IsActive, i == 1);
  EXPECT_EQ(lit, dots->TutorialDots[1]->ActiveColor);
  EXPECT_EQ(dots->TutorialDots[0]->DotImage->color(), dots->TutorialDots[0]->DeactiveColor);
  dots->ActivateDotWithIndex(1);
  EXPECT_EQ(dots->TutorialDots[1]->DotImage->color(), lit);
}

TEST_F(GameTutorialTest, OutsideTheTutorialGameplayEventsMoveNothingAndAStrayStepOnlyWarns) {
  GameRun run(dir);
  Velmo::GameTutorialManager* tutorial = Tutorial();
  ASSERT_NE(tutorial, nullptr);
  // The game's tutorial and the kit count their steps separately, so an event outside the tutorial
  // is checked against both counters.
  const int kitStep = Kit()->CurrentStep;
  tutorial->ConditionalAdvanceTutorial();
  EXPECT_EQ(tutorial->CurrentTutorialStep, 0);
  EXPECT_EQ(Kit()->CurrentStep, kitStep);
  EXPECT_EQ(tutorial->WaitingFor(), "");

  testing_support::LogCapture log;
  // 0 and 14 lie just below and just above the thirteen steps, so each reaches the default branch
  // and logs one warning, two in all.
  for (int step : {0, 14}) tutorial->ExecuteStep(step);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Default case tutorial, should not happen"), 2);
  EXPECT_EQ(Game()->GetGameDataManager()->TutorialStatus, 1) << "a returning player stays done";
}

}  // namespace app::test
