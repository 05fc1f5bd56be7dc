/*
 * Checks that Escape peels the options screen back one layer at a time: first the privacy page,
 * then the options themselves. The same scripted run is played for a phone and for a television,
 * and only the television run also checks where the selection lands. Page state is read from the
 * live scene objects between scripts.
 */
#include "app/driver/GameRun.h"
#include "engine/core/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"

namespace app::test {
namespace {

std::string SelectedName() {
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected ? selected->name() : "";
}

engine::GameObject* Find(const std::string& name) {
  // Passing true includes inactive objects, so a closed page can still be found; the first match
  // decides.
  for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
    if (t->gameObject()->name() == name) return t->gameObject();
  return nullptr;
}

bool Showing(const std::string& name) {
  engine::GameObject* go = Find(name);
  return go && go->activeInHierarchy();
}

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
  // The parameter gives each variant its own directory, options-tv or options-phone, so neither
  // starts from data the other saved.
  std::filesystem::path dir = FreshDataDir(std::string("options-") + (GetParam() ? "tv" : "phone"));
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(OptionsScreenTest, BackClosesThePrivacyPageFirstThenLeavesTheOptions) {
  const bool tv = GetParam();
  GameRun run(dir);
  if (tv) engine::Settings::Get().Set(Velmo::Const::KEY_TV, "true");
  run.Play(OPEN_PRIVACY);
  ASSERT_TRUE(Showing("PrivacyPage"));
  ASSERT_TRUE(Showing("PrivacySettings"));

  // The screen must still be Option after this Escape, which shows that the page took the key and
  // the options did not.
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

INSTANTIATE_TEST_SUITE_P(PhoneAndTelevision, OptionsScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Names the variants by device, so a failure reads as Phone or
                           // Television instead of an index.
                           return info.param ? std::string("Television") : std::string("Phone");
                         });

}  // namespace app::test
