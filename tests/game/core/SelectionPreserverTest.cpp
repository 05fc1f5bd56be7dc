/*
 * Tests where the selection goes when a panel with an EventSystemPreserver is hidden. Showing the
 * panel remembers the control selected at that moment, its opener; hiding then chooses between the
 * current selection, an open popup's close button, the tutorial's button, the opener and the
 * screen's default. The preserver asks a scene interface for what it needs to know, and FakeScene
 * answers from plain fields that a test can set. That scene is registered through a static setter,
 * so the fixture sets it before a test and clears it afterwards. Selection is restored in
 * television mode and not on a phone.
 */
#include "game/ui/navigation/SelectionPreserver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/Helper.h"
#include "game/ui/InterfaceFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmo {
namespace {

using engine::Button;
using engine::GameObject;

// The two messages differ in their first word alone, so counting both tells which of the two
// branches kept the selection.
constexpr const char* GENERIC_KEEP =
    "Generic: Currently selected object exists and is active in the hierarchy, keep selecting it";
constexpr const char* PAUSE_KEEP =
    "Pause: Currently selected object exists and is active in the hierarchy, keep selecting it";

// The game scene as the preserver sees it, with every answer settable.
class FakeScene : public engine::Behaviour, public ISelectionPreserverScene {
 public:
  int CurrentScreen() const override { return screen; }
  engine::Selectable* CluePopupCloseButton() const override { return clueClose; }
  GameObject* PopupNewDollContent() const override { return newDollContent; }
  engine::Selectable* NewDollPopupCloseButton() const override { return newDollClose; }
  engine::Selectable* PreClosingStoryCloseButton() const override { return storyClose; }
  engine::Selectable* PlayButton() const override { return play; }
  // Counts the call and also moves the selection, so a test can check both the way taken and where
  // it ended.
  void SelectPauseButton() override {
    ++pauseSelections;
    Helper::SetSelectSelectable(pause);
  }
  bool HasTutorial() const override { return hasTutorial; }
  bool TutorialIsActive() const override { return tutorialActive; }
  int CurrentTutorialStep() const override { return tutorialStep; }
  engine::Selectable* CluePopupButton() const override { return clueButton; }

  // The defaults describe the main game with a tutorial manager present but no tutorial running,
  // so a test sets just the answers that it is about.
  int screen = SCREEN_MAIN_GAME;
  Button* clueClose = nullptr;
  GameObject* newDollContent = nullptr;
  Button* newDollClose = nullptr;
  Button* storyClose = nullptr;
  Button* play = nullptr;
  Button* pause = nullptr;
  bool hasTutorial = true;
  bool tutorialActive = false;
  int tutorialStep = 0;
  Button* clueButton = nullptr;
  int pauseSelections = 0;
};

/// A screen with an opener, another control, the scene's default controls
/// (each popup's control on a popup object of its own, hidden), and a
/// hidden panel with a preserver and a control inside it.
class SelectionPreserverTest : public interface_test::InterfaceFixture {
 protected:
  void SetUp() override {
    engine::Transform* screen = MakeCanvas()->transform();
    opener = MakeButton("Opener", screen);
    other = MakeButton("Other", screen);
    scene = GameObject::Create("GameScene")->AddComponent<FakeScene>();
    scene->pause = MakeButton("PauseButton", screen);
    scene->play = MakeButton("PlayButton", screen);
    scene->clueButton = MakeButton("ClueButton", screen);
    // The button itself is active but its parent is not, so it is not visible in the hierarchy. A
    // test opens the popup by activating that parent.
    scene->clueClose = MakeButton("ClueClose", Hidden("CluePopup", screen));
    scene->newDollContent = Hidden("NewDollContent", screen)->gameObject();
    scene->newDollClose = MakeButton("NewDollClose", scene->newDollContent->transform());
    scene->storyClose = MakeButton("StoryClose", Hidden("StoryPopup", screen));
    EventSystemPreserver::SetGameScene(scene);

    panel = GameObject::CreateUI("Panel", screen);
    // The panel is hidden before the preserver is added, so adding the component does not count as
    // a showing, and the opener is first recorded when a test activates the panel.
    panel->SetActive(false);
    panel->AddComponent<EventSystemPreserver>();
    inside = MakeButton("Inside", panel->transform());
  }

  void TearDown() override {
    // The setter is static, so the scene is unset before the fixture takes its objects down and no
    // later test meets it.
    EventSystemPreserver::SetGameScene(nullptr);
    InterfaceFixture::TearDown();
  }

  static engine::Transform* Hidden(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->SetActive(false);
    return go->transform();
  }

  void Select(Button* button) { events->SetSelectedGameObject(button->gameObject()); }

  /// Shows the panel, moves the selection into it and hides it again.
  void OpenAndClose() {
    panel->SetActive(true);
    // The selection has to be inside the panel: once the panel is hidden this button is no longer
    // visible, so the rule that keeps a visible selection does not apply.
    Select(inside);
    panel->SetActive(false);
  }

  Button* opener = nullptr;
  Button* other = nullptr;
  Button* inside = nullptr;
  GameObject* panel = nullptr;
  FakeScene* scene = nullptr;
};

TEST_F(SelectionPreserverTest, OnAPhoneShowingClearsTheSelectionAndHidingRestoresNothing) {
  testing_support::LogCapture log;
  // No test device is set here, so the fixture's default applies. Showing drops the opener from
  // the selection, and hiding brings back neither the opener nor the pause button.
  Select(opener);
  panel->SetActive(true);
  EXPECT_EQ(selected(), nullptr);
  panel->SetActive(false);
  EXPECT_EQ(selected(), nullptr);
  EXPECT_EQ(scene->pauseSelections, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
}

TEST_F(SelectionPreserverTest,
       OnATelevisionHidingReselectsTheOpenerUnlessAVisibleControlIsSelected) {
  SetTelevision();
  Select(opener);
  testing_support::LogCapture log;
  OpenAndClose();
  EXPECT_EQ(selected(), opener->gameObject());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Caller: Panel"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Selected object: Opener"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Opener is active"), 1);

  // Another visible control took the selection meanwhile: it keeps it.
  panel->SetActive(true);
  // This button lies outside the panel and stays visible when the panel hides, so it wins over the
  // remembered opener, although the opener could still be selected.
  Select(other);
  panel->SetActive(false);
  EXPECT_EQ(selected(), other->gameObject());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, GENERIC_KEEP), 1);

  // The memory survives a release: hiding again without showing restores
  // the same opener.
  Select(inside);
  // The panel is already hidden, so the selected button in it does not count as visible, and
  // Release falls back on the opener remembered at the last showing.
  panel->GetComponent<EventSystemPreserver>()->Release();
  EXPECT_EQ(selected(), opener->gameObject());
}

TEST_F(SelectionPreserverTest, ThePauseButtonAsOpenerKeepsAVisibleSelectionWithItsOwnWarning) {
  SetTelevision();
  Select(scene->pause);
  testing_support::LogCapture log;
  panel->SetActive(true);
  Select(other);
  panel->SetActive(false);
  EXPECT_EQ(selected(), other->gameObject());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Pause alert"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, PAUSE_KEEP), 1);
  // A zero here shows that the pause button has a branch of its own and does not also pass through
  // the general one.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, GENERIC_KEEP), 0);
}

TEST_F(SelectionPreserverTest, TheClueCloseButtonComesBeforeTheNewDollCloseButtonBeforeTheOpener) {
  SetTelevision();
  Select(opener);
  scene->clueClose->transform()->parent()->gameObject()->SetActive(true);
  // Both popups are open at once, so the result depends on the order in which they are asked
  // about, not on which of them is visible.
  scene->newDollContent->SetActive(true);
  OpenAndClose();
  EXPECT_EQ(selected(), scene->clueClose->gameObject());

  scene->clueClose->transform()->parent()->gameObject()->SetActive(false);
  // The last restore left the selection on a popup's button. Without this line that button would
  // be remembered as the opener at the next showing.
  Select(opener);
  OpenAndClose();
  EXPECT_EQ(selected(), scene->newDollClose->gameObject());

  scene->newDollContent->SetActive(false);
  Select(opener);
  OpenAndClose();
  EXPECT_EQ(selected(), opener->gameObject());
}

TEST_F(SelectionPreserverTest, ARunningTutorialSelectsTheClueButtonInItsThirdStepOnly) {
  SetTelevision();
  scene->tutorialActive = true;
  // In step 2 the running tutorial already takes over from the opener but names no button, so the
  // selection stays on the control in the hidden panel.
  scene->tutorialStep = 2;
  Select(opener);
  testing_support::LogCapture log;
  OpenAndClose();
  EXPECT_EQ(selected(), inside->gameObject());  // left alone
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tutorial override"), 1);

  // In step 3 the same path selects the clue button, even though the opener is still active.
  scene->tutorialStep = 3;
  Select(opener);
  OpenAndClose();
  EXPECT_EQ(selected(), scene->clueButton->gameObject());

  // Without a tutorial manager the tutorial flag is not read.
  scene->hasTutorial = false;
  Select(opener);
  OpenAndClose();
  EXPECT_EQ(selected(), opener->gameObject());
}

// One row of the fallback table: what the scene answers, and what should be selected once the
// opener is gone.
struct Fallback {
  const char* name;
  int screen;
  bool storyOpen;
  const char* expected;  // the selected object's name, or "" for none
  // The warning expected exactly once; an empty text skips that check, as in the gallery row.
  const char* line;
};

TEST_F(SelectionPreserverTest, AnOpenerThatHasGoneGivesWayToTheScreensDefault) {
  SetTelevision();
  // The last row's screen has no default control, so the selection stays on Inside although its
  // panel is hidden.
  const Fallback cases[] = {
      {"main game", ISelectionPreserverScene::SCREEN_MAIN_GAME, false, "PauseButton",
       "Opener is not active. Selecting the default button for the current screen"},
      {"main menu", ISelectionPreserverScene::SCREEN_MAIN_MENU, false, "PlayButton",
       "In the main menu, select the play button"},
      {"main menu with the story", ISelectionPreserverScene::SCREEN_MAIN_MENU, true, "StoryClose",
       "In the main menu, pre-closing story popup is open"},
      {"gallery", 2, false, "Inside", ""},
  };
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.name);
    scene->screen = c.screen;
    scene->storyClose->transform()->parent()->gameObject()->SetActive(c.storyOpen);
    // The previous case left the opener inactive. It must be active again to be selected and
    // remembered at the next showing.
    opener->gameObject()->SetActive(true);
    Select(opener);
    testing_support::LogCapture log;
    panel->SetActive(true);
    Select(inside);
    // The opener goes after it was remembered and before the panel hides, so the preserver still
    // knows it but can no longer select it.
    opener->gameObject()->SetActive(false);
    panel->SetActive(false);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), c.expected);
    if (*c.line) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.line), 1);
    }
  }
  // Only the main game names what was selected when it fell back.
  EXPECT_EQ(scene->pauseSelections, 1);
}

TEST_F(SelectionPreserverTest, WithoutAGameSceneAGoneOpenerLeavesTheSelectionAlone) {
  SetTelevision();
  // With no scene registered there is no popup, tutorial or screen to ask about, so nothing can
  // stand in for the opener.
  EventSystemPreserver::SetGameScene(nullptr);
  Select(opener);
  panel->SetActive(true);
  Select(inside);
  opener->gameObject()->SetActive(false);
  panel->SetActive(false);
  EXPECT_EQ(selected(), inside->gameObject());

  // An object that is no game scene is refused.
  testing_support::LogCapture log;
  // A button is a component but does not implement the scene interface. The setter finds that out
  // at run time, logs a warning and leaves the registered scene at null.
  EventSystemPreserver::SetGameScene(opener);
  EXPECT_EQ(EventSystemPreserver::GameScene(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "does not describe a game scene"), 1);
}

}  // namespace
}  // namespace Velmo
