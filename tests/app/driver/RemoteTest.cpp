// The game on a television: the remote's direction keys, OK and Back only,
// driven through input scripts and read through the state view.

#include "app/driver/GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/Const.h"
#include "game/core/NavigationHelper.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/PopupStory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
namespace {

engine::GameObject* Selected() {
  engine::EventSystem* events = Velmo::NavigationHelper::CurrentEventSystem();
  return events ? events->currentSelectedGameObject() : nullptr;
}

/// The selected control by the row it sits in where its own name is shared
/// ("Slider"): "Options/Sfx/Slider"; any other control by its own name.
std::string SelectedPlace() {
  engine::GameObject* go = Selected();
  if (!go) return "";
  engine::Transform* row = go->transform()->parent();
  const std::string& name = go->name();
  if (name == "Slider" && row) return row->gameObject()->name() + "/" + name;
  return name;
}

/// The sprite its selection shows: a slider's handle, any other control's
/// own picture.
std::shared_ptr<engine::Sprite> ShownSprite(engine::GameObject* go) {
  if (!go) return nullptr;
  auto* control = go->GetComponent<engine::Selectable>();
  engine::Image* image = control ? dynamic_cast<engine::Image*>(control->targetGraphic()) : nullptr;
  return image ? image->activeSprite() : nullptr;
}

std::string SpriteName(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? sprite->name() : "(none)";
}

/// One move of the remote's selection.
std::string Move(GameRun& run, const std::string& key) {
  run.Play("press " + key + "\nwait 4\n");
  return SelectedPlace();
}

/// The first doll on the table and its clue read, with the remote only.
const std::string START_WITH_THE_REMOTE = R"(
  wait 10
  expect selected == PlayButton
  press OK
  wait until popups == PopupClue within 400
  wait 40
  expect selected == CloseButton
  press OK
  wait until shown == 0
  wait until input == true
)";

class RemoteTest : public GameRunTest {};

TEST_F(RemoteTest, EveryOptionIsReachedAndShownSelected) {
  GameRun run(dir, 1, false, TV);
  Velmo::GameOptions::SetReduceJumpscares(false);
  run.Play(R"(
    wait 10
    press Down
    wait 4
    press Down
    wait 4
    expect selected == OptionButton
    press OK
    wait until screen == Option within 60
    wait 5
  )");
  // The screen opens on the effects volume.
  EXPECT_EQ(SelectedPlace(), "Options/Sfx/Slider");
  // Top to bottom, from the back button: the comfort switches, the two
  // volumes, how to play and privacy.
  EXPECT_EQ(Move(run, "Up"), "CaptionsSwitch");
  EXPECT_EQ(Move(run, "Up"), "ReduceJumpscaresSwitch");
  EXPECT_EQ(Move(run, "Up"), "BackButton");
  const std::vector<std::string> column{
      "ReduceJumpscaresSwitch", "CaptionsSwitch", "Options/Sfx/Slider",
      "Options/Music/Slider",   "HelpButton",     "PrivacyButton"};
  for (const std::string& place : column) {
    SCOPED_TRACE(place);
    EXPECT_EQ(Move(run, "Down"), place);
    // Each shows that it holds the remote.
    const std::string shown = SpriteName(ShownSprite(Selected()));
    EXPECT_NE(shown.find("Selected"), std::string::npos) << shown;
  }
  EXPECT_EQ(Move(run, "Down"), "PrivacyButton") << "the column ends there";

  // Left and right move a volume; OK turns a switch.
  for (int i = 0; i < 3; ++i) Move(run, "Up");
  ASSERT_EQ(SelectedPlace(), "Options/Sfx/Slider");
  const float before = run.State().SfxVolume;
  EXPECT_EQ(Move(run, "Left"), "Options/Sfx/Slider");
  EXPECT_LT(run.State().SfxVolume, before);
  Move(run, "Up");
  EXPECT_EQ(Move(run, "Up"), "ReduceJumpscaresSwitch");
  run.Play("press OK\nwait 4\n");
  EXPECT_TRUE(Velmo::GameOptions::ReduceJumpscares());
  Velmo::GameOptions::SetReduceJumpscares(false);

  // How to play opens on its first page and gives the remote back.
  for (int i = 0; i < 4; ++i) Move(run, "Down");
  ASSERT_EQ(SelectedPlace(), "HelpButton");
  run.Play(R"(
    press OK
    wait until popups == PopupTutorial within 60
    wait 40
    expect selected == NextButton
    press Escape
    wait until shown == 0 within 120
    wait 5
    expect screen == Option
    expect selected == HelpButton
  )");
  // The privacy page takes the remote and gives it back to its button.
  EXPECT_EQ(Move(run, "Down"), "PrivacyButton");
  run.Play("press OK\nwait 10\n");
  engine::GameObject* inside = Selected();
  ASSERT_NE(inside, nullptr);
  engine::Transform* page = inside->transform();
  while (page && page->gameObject()->name() != "PrivacyPage") page = page->parent();
  EXPECT_NE(page, nullptr) << inside->name() << " is not on the privacy page";
  run.Play("press Escape\nwait 10\nexpect selected == PrivacyButton\n");
}

TEST_F(RemoteTest, AfterTheClueOkPicksAPartAndTheFirstOkOfThePauseKeepsTheRun) {
  GameRun run(dir, 1, false, TV);
  run.Play(START_WITH_THE_REMOTE);
  // The clue read, the remote rests on the parts, not on pause.
  const GameState s = run.State();
  EXPECT_EQ(s.Selected.rfind("PartButton", 0), 0u) << s.Selected;
  run.Play(R"(
    press OK
    wait 20
    expect screen == MainGame
    expect popupcount == 0
    expect paused == false
  )");
  // Back pauses; the popup starts on resume, so OK goes on playing.
  run.Play(R"(
    wait until input == true within 600
    press Escape
    wait until popups == PopupPause within 60
    wait 40
    expect selected == RejectButton
    press OK
    wait until shown == 0 within 120
    expect screen == MainGame
    expect paused == false
    expect timescale == 1
    expect doll >= 0
  )");
}

TEST_F(RemoteTest, NoPartCanBePickedWhileTheRunIsOver) {
  GameRun run(dir, 1, false, TV);
  run.Play(START_WITH_THE_REMOTE);
  const std::string wanted = run.State().WantedPart;
  engine::GameObject* button = engine::World::Current().Find("PartButton" + wanted);
  ASSERT_NE(button, nullptr);
  // The remote on the wanted part as the bar fills.
  LoseTheRun(run, button);
  const std::vector<std::string> offered = run.State().OfferedParts;
  // The row is only shrunk; the remote does not stay on it.
  EXPECT_EQ(run.State().Selected.rfind("PartButton", 0), std::string::npos) << run.State().Selected;
  // Even when a part button holds the remote, OK picks nothing.
  Velmo::NavigationHelper::CurrentEventSystem()->SetSelectedGameObject(button);
  run.Play(R"(
    press OK
    wait 120
    expect gameover == true
    expect sewing == ""
  )");
  // A pick would have put the other parts away and moved this one in.
  EXPECT_EQ(run.State().OfferedParts, offered);
}

/// Every doll collected in an earlier launch, the ending not yet seen.
void CollectEveryDoll(const std::filesystem::path& dir) {
  GameRun run(dir);
  auto* data = engine::FindObjectOfType<Velmo::GameManager>(true)->GetGameDataManager();
  for (int id = 0; id < 7; ++id) data->UpdateObtainedDollsId(id);
  data->UpdateEndingHasBeenUnlocked(true);
}

TEST_F(RemoteTest, AnEndingPendingAtStartUpIsReadWithTheRemoteAndNothingStartsUnderIt) {
  CollectEveryDoll(dir);
  GameRun run(dir, 1, false, TV);
  // The notice before the closing story holds the remote, not Play under it.
  run.Play(R"(
    wait until popups == PopupPreClosingStory within 120
    wait 40
    expect selected == CloseButton
    expect screen == MainMenu
  )");
  // Even with Play selected under it, the menu does not start a run.
  Velmo::NavigationHelper::CurrentEventSystem()->SetSelectedGameObject(Flow()->PlayButton.get());
  run.Play(R"(
    press OK
    wait 20
    expect screen == MainMenu
    expect doll == -1
  )");
  Velmo::NavigationHelper::CurrentEventSystem()->SetSelectedGameObject(
      Flow()->PreClosingStoryCloseButton.get());
  run.Play(R"(
    press OK
    wait until story == PopupClosingStory:1 within 120
    wait 5
    expect selected == NextButton
  )");
  // Page by page to its end with OK alone (the first press of a page shows
  // the rest of its words).
  for (int presses = 0; presses < 60 && !run.State().StoryPage.empty(); ++presses)
    run.Play("press OK\nwait 75\n");
  run.Play(R"(
    expect story == ""
    expect endingshown == true
    expect screen == MainMenu
    expect doll == -1
    expect gameover == false
    expect popupcount == 0
    expect selected == PlayButton
  )");
}

TEST_F(RemoteTest, TheEndingsFirstPageFadesThroughItsPicturesBeforeNextReturns) {
  CollectEveryDoll(dir);
  GameRun run(dir, 1, false, TV);
  run.Play(R"(
    wait until popups == PopupPreClosingStory within 120
    wait 40
    press OK
    wait until story == PopupClosingStory:1 within 120
    wait until storyimage == 1/8 within 120
  )");
  // Next waits for the sequence, out of sight: OK does nothing, the page
  // stays.
  const auto nextShown = [] {
    for (Velmo::PopupStory* story : engine::FindObjectsOfType<Velmo::PopupStory>())
      if (story->gameObject()->name() == "PopupClosingStory")
        return story->NextButton && story->NextButton->gameObject()->activeSelf();
    return true;
  };
  EXPECT_FALSE(nextShown());
  run.Play(R"(
    wait until storyimage == 4/8 within 300
    press OK
    wait 10
    expect story == PopupClosingStory:1
    wait until storyimage == 8/8 within 300
    wait 70
    expect selected == NextButton
    expect story == PopupClosingStory:1
  )");
  EXPECT_TRUE(nextShown());
  // The last picture is the page's own; leaving the page fades the
  // sequence out, and coming back shows the page without playing it again.
  run.Play(R"(
    press OK
    wait until story == PopupClosingStory:2 within 120
    wait until storyimage == "" within 60
    wait 60
    press Left
    wait 10
    press OK
    wait until story == PopupClosingStory:1 within 120
    wait 30
    expect storyimage == ""
    press Right
    wait 10
    expect selected == NextButton
  )");
}

TEST_F(RemoteTest, AnEndingOverARunInPlayLeavesTheRunGoing) {
  CollectEveryDoll(dir);
  GameRun run(dir, 1, false, TV);
  run.Play("wait until popups == PopupPreClosingStory within 120\nwait 40\npress OK\n");
  for (int presses = 0; presses < 60 && !run.State().StoryPage.empty(); ++presses)
    run.Play("press OK\nwait 75\n");
  run.Play("wait until shown == 0 within 120\nexpect endingshown == true\n");
  run.Play(START_WITH_THE_REMOTE);
  // Say the ending came up over the run in play (it used to, started under
  // the story): read to its end, it hands back a run that goes on.
  auto* story = dynamic_cast<Velmo::IGameStory*>(Flow()->GameStoryManager.get());
  ASSERT_NE(story, nullptr);
  story->ShowEndingStory();
  run.Play("wait until popups == PopupPreClosingStory within 60\nwait 40\npress OK\n");
  for (int presses = 0; presses < 60 && !run.State().StoryPage.empty(); ++presses)
    run.Play("press OK\nwait 75\n");
  run.Play(R"(
    wait 60
    expect story == ""
    expect screen == MainGame
    expect gameover == false
    expect popupcount == 0
  )");
}

/// The television's overscan: 5 % of each side may be cut off.
struct Shape {
  int width, height;
};

class OverscanTest : public ::testing::TestWithParam<Shape> {
 protected:
  testing_support::TempDir dir = FreshDataDir("overscan-" + std::to_string(GetParam().width) + "x" +
                                              std::to_string(GetParam().height));
};

TEST_P(OverscanTest, EveryControlOfTheMenusStaysInsideTheBandATelevisionMayCrop) {
  const Shape shape = GetParam();
  GameRun run(dir, 1, false, {true, shape.width, shape.height});
  const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
  const auto check = [&](const std::string& screen) {
    SCOPED_TRACE(screen);
    int seen = 0;
    for (engine::Selectable* control : engine::FindObjectsOfType<engine::Selectable>()) {
      engine::GameObject* go = control->gameObject();
      if (!go->activeInHierarchy() || !go->rectTransform()) continue;
      engine::Vec2 corners[4];
      engine::RectTransformUtility::GetScreenCorners(go->rectTransform(), corners);
      ++seen;
      for (const engine::Vec2& c : corners) {
        EXPECT_GE(c.x, 0.05f * w - 0.5f) << go->name();
        EXPECT_LE(c.x, 0.95f * w + 0.5f) << go->name();
        EXPECT_GE(c.y, 0.05f * h - 0.5f) << go->name();
        EXPECT_LE(c.y, 0.95f * h + 0.5f) << go->name();
      }
    }
    EXPECT_GT(seen, 1);
  };
  run.Play("wait 10\n");
  check("MainMenu");
  Flow()->ChangeScreen(Velmo::Screens::Gallery);
  run.Play("wait 10\nexpect screen == Gallery\n");
  check("Gallery");
  Flow()->ChangeScreen(Velmo::Screens::Option);
  run.Play("wait 10\nexpect screen == Option\n");
  check("Option");
}

INSTANTIATE_TEST_SUITE_P(Screens, OverscanTest,
                         ::testing::Values(Shape{1920, 1080}, Shape{2340, 1080}, Shape{3840, 2160}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace app::test
