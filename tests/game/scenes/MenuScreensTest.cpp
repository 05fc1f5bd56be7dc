/*
 * Plays scripted input through the options and gallery screens, then looks straight into the scene
 * to see which objects show and which one is selected. Each test starts a GameRun on a fresh data
 * directory, and where television mode is wanted it sets KEY_TV before the first script plays. The
 * options test runs in both modes, the gallery test with the remote only. Scripts and checks
 * alternate on the same run, so each step depends on the screen and selection the one before it
 * left.
 */
#include "app/driver/GameRun.h"
#include "engine/core/Settings.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/GameDollsManager.h"

namespace app::test {
namespace {

// With no event system or nothing selected this is an empty string, so a comparison fails with a
// readable message instead of a crash.
std::string SelectedName() {
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected ? selected->name() : "";
}

/// The object of that name, one on screen first.
engine::GameObject* Find(const std::string& name) {
  // Remembers the first inactive match while the search goes on, so a visible object wins even
  // when a hidden one of the same name comes earlier. The result is null when nothing has the
  // name.
  engine::GameObject* hidden = nullptr;
  for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true)) {
    if (t->gameObject()->name() != name) continue;
    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    if (!hidden) hidden = t->gameObject();
  }
  return hidden;
}

// False for a missing object as well as a hidden one, so a check that something is gone means most
// after an earlier check that it was there.
bool Showing(const std::string& name) {
  engine::GameObject* go = Find(name);
  return go && go->activeInHierarchy();
}

// The last line expects the screen to be Option still: the privacy page opens over the options and
// is not a screen of its own.
const std::string OPEN_PRIVACY = R"(
  tap @OptionButton
  wait until screen == Option within 300
  wait 30
  tap @PrivacyButton
  wait 20
  expect screen == Option
)";

}  // namespace

class OptionsScreenTest : public ::testing::TestWithParam<bool> {
 protected:
  // Named by mode to keep the two runs apart. As a fixture member it outlives the GameRun, which
  // is local to the test body.
  testing_support::TempDir dir =
      FreshDataDir(std::string("options-") + (GetParam() ? "tv" : "phone"));
};

TEST_P(OptionsScreenTest, BackClosesThePrivacyPageFirstThenLeavesTheOptions) {
  const bool tv = GetParam();
  GameRun run(dir);
  if (tv) engine::Settings::Get().Set(Velmo::Const::KEY_TV, "true");
  run.Play(OPEN_PRIVACY);
  ASSERT_TRUE(Showing("PrivacyPage"));
  ASSERT_TRUE(Showing("PrivacySettings"));

  run.Play("press Escape\nwait 10\nexpect screen == Option\n");
  EXPECT_FALSE(Showing("PrivacyPage"));
  EXPECT_TRUE(Showing("PrivacyButton"));
  // The remote is back on the button that opened the page.
  if (tv) {
    EXPECT_EQ(SelectedName(), "PrivacyButton");
  }

  // Opened again, the page shows its controls, not an empty shade.
  run.Play("tap @PrivacyButton\nwait 20\n");
  EXPECT_TRUE(Showing("PrivacyPage"));
  EXPECT_TRUE(Showing("PrivacySettings"));
  run.Play("press Escape\nwait 10\nexpect screen == Option\n");
  EXPECT_FALSE(Showing("PrivacyPage"));

  // With the page closed, Back leaves the options as before.
  run.Play("press Escape\nwait until screen == MainMenu within 120\n");
}

// Bool() supplies false and true; the lambda turns them into the Phone and Television endings of
// the test names.
INSTANTIATE_TEST_SUITE_P(PhoneAndTelevision, OptionsScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Television") : std::string("Phone");
                         });

}  // namespace app::test

namespace app::test {

class GalleryRemoteTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir = FreshDataDir("gallery-remote");
};

TEST_F(GalleryRemoteTest, TheRemoteWalksTheCollectedDollsPastTheEmptyShelvesAndOpensOne) {
  GameRun run(dir);
  engine::Settings::Get().Set(Velmo::Const::KEY_TV, "true");
  // Three dolls collected: the first two shelves of the top row and the
  // first of the bottom one.
  Velmo::GameManager* game = engine::FindObjectOfType<Velmo::GameManager>(true);
  ASSERT_NE(game, nullptr);
  // The ids match the shelf numbers checked below: 0, 1 and 4 are Shelf0, Shelf1 and Shelf4. The
  // list is replaced and the dolls set up again before the gallery is opened.
  game->GetGameDataManager()->ObtainedDollsId = {0, 1, 4};
  game->GetGameStatusManager()->GameDollsManager->SetupObtainedAndUnobtainedDolls();
  run.Play("tap @GalleryButton\nwait until screen == Gallery within 300\nwait 30\n");
  // The walk below starts here, so the first Down goes from the back button to Shelf0.
  ASSERT_EQ(SelectedName(), "BackButton");
  // Gallery dolls share one object name, so a selected doll is told apart by its parent shelf. Any
  // other selection gives its own name, such as BackButton.
  const auto shelfOfSelected = [] {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* go = events ? events->currentSelectedGameObject() : nullptr;
    engine::Transform* parent = go ? go->transform()->parent() : nullptr;
    return go && go->name() == "GalleryDoll" && parent ? parent->gameObject()->name()
                                                       : SelectedName();
  };
  const auto move = [&](const std::string& key) {
    // A short press and release, then a pause before the selection is read.
    run.Play("hold " + key + "\nwait 2\nrelease " + key + "\nwait 5\n");
    return shelfOfSelected();
  };
  EXPECT_EQ(move("Down"), "Shelf0");
  EXPECT_EQ(move("Right"), "Shelf1");
  EXPECT_EQ(move("Right"), "Shelf1") << "the shelves to its right are empty";
  EXPECT_EQ(move("Down"), "Shelf4");
  // The niche round the doll shows where the remote is.
  auto lit = engine::Resources::Load<engine::Sprite>("Sprite/screens/GalleryShelfSelected");
  // Without a loaded sprite the two comparisons below would prove nothing.
  ASSERT_TRUE(lit);
  EXPECT_EQ(Find("Shelf4")->GetComponent<engine::Image>()->activeSprite(), lit);
  // Shelf0 was selected earlier in the walk, so this also shows that the highlight goes out once
  // the remote moves on.
  EXPECT_NE(Find("Shelf0")->GetComponent<engine::Image>()->activeSprite(), lit);
  run.Play("press Return\nwait until popups == PopupGalleryDoll within 60\n");
  // Closing the popup has to lead back to the gallery, not out of it.
  run.Play("wait 30\npress Escape\nwait until shown == 0 within 120\nexpect screen == Gallery\n");
}

}  // namespace app::test
