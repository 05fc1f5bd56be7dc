// The worktable as a player meets it: the doll's size and the part row on
// each screen shape, a sew judged when the finger lands, what a wrong pick
// does, the fail effect and the remote's mark on a part. Driven through
// input scripts and read through the state view, with the scene's objects
// read only where the state view has no word for what is seen.

#include "app/driver/GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/render/Sprite.h"
#include "game/core/NavigationHelper.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/SewEffect.h"
#include "game/gameplay/sewing/DollOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace app::test {
namespace {

/// A run started and its first clue read; the doll waits for a pick.
const std::string START = R"(
  tap @PlayButton
  wait until popups == PopupClue within 400
  wait 30
  press Escape
  wait until input == true
  wait until shown == 0
)";
engine::GameObject* Find(const std::string& name) {
  return engine::World::Current().Find(name);
}

/// An object by name anywhere under `root` (part names repeat across dolls).
engine::GameObject* FindUnder(engine::Transform* root, const std::string& name) {
  if (!root) return nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform* child = root->GetChild(i);
    if (child->gameObject()->name() == name) return child->gameObject();
    if (engine::GameObject* found = FindUnder(child, name)) return found;
  }
  return nullptr;
}

/// The centre of an interface object on screen, in screen pixels.
engine::Vec2 ScreenCentre(engine::GameObject* go) {
  engine::Vec2 corners[4];
  engine::RectTransformUtility::GetScreenCorners(go->rectTransform(), corners);
  return (corners[0] + corners[2]) * 0.5f;
}

/// A part the doll does not want.
std::string WrongPart(const GameState& s) {
  for (const std::string& part : s.OfferedParts)
    if (part != s.WantedPart) return part;
  return "";
}

class TableTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir =
      FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace

TEST_F(TableTest, AWaitingDollFillsTheTableAndItsPartsAreFingerSizedAndCentredUnderIt) {
  struct Device {
    const char* name;
    GameRunDevice device;
  };
  const Device devices[] = {
      {"phone", {false, 2340, 1080}},
      {"television", {true, 1920, 1080}},
      {"tablet", {false, 2048, 1536}},
  };
  // Two seeds bring two different dolls to the table.
  for (const Device& d : devices)
    for (uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(d.name) + " seed " + std::to_string(seed));
      testing_support::TempDir data(std::string("table-") + d.name + std::to_string(seed));
      GameRun run(data, seed, false, d.device);
      run.Play(d.device.tv ? START_WITH_THE_REMOTE : START);
      run.Play(R"(
        expect ontable == true
        expect dollheight >= 480
        expect partsize >= 120
      )");
      const GameState s = run.State();
      ASSERT_GE(s.OfferedParts.size(), 3u) << Describe(s);
      // The row's middle lies under the doll's middle.
      float left = 1e9f, right = -1e9f;
      for (const std::string& part : s.OfferedParts) {
        const float x = ScreenCentre(Find("PartButton" + part)).x;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr);
      engine::GameObject* doll = Find("Doll" + s.DollKey);
      ASSERT_NE(doll, nullptr) << s.DollKey;
      const float dollX = camera->WorldToScreenPoint(doll->transform()->position()).x;
      const float fit =
          std::min(engine::Screen::width() / 1920.0f, engine::Screen::height() / 1080.0f);
      EXPECT_LT(std::abs((left + right) / 2 - dollX) / fit, 60.0f)
          << "row from " << left << " to " << right << ", doll at " << dollX;
    }
}

TEST_F(TableTest, ASewIsJudgedWhenTheFingerLandsHoweverLongItStaysDown) {
  GameRun run(dir);
  run.Play(START);
  const std::string wanted = run.State().WantedPart;
  run.Play("tap @PartButton" + wanted + "\nwait until sewready == true within 300\n");
  const std::string first = std::to_string(run.State().DuePointIndex);
  // Down as the due point is under the needle, then held on past it and
  // the next hop: the press sews, the lift sews nothing more and costs
  // nothing.
  run.Play("wait until under == " + first + R"( within 600
    finger down @SewButton
    wait 2
    expect sewn == 1
    expect anger == 0
    wait until under != )" +
           first + R"( within 600
    wait 30
    finger up
    wait 5
    expect sewn == 1
    expect anger == 0
    wait until sewready == true within 300
  )");
  // Down between points is the miss, even when the lift comes with the
  // needle over the due point.
  const std::string next = std::to_string(run.State().DuePointIndex);
  run.Play("wait until under == -1 within 600\nfinger down @SewButton\nwait 2\nexpect anger > 0\n" +
           std::string("wait until under == ") + next + " within 600\nfinger up\nwait 5\n" +
           "expect sewn == 1\n");
}

TEST_F(TableTest, AWrongPickJerksTheDollThrowsThePartBackAndKnocksTheCamera) {
  GameRun run(dir);
  run.Play(START);
  const GameState before = run.State();
  const std::string wrong = WrongPart(before);
  ASSERT_FALSE(wrong.empty()) << Describe(before);
  engine::GameObject* doll = Find("Doll" + before.DollKey);
  ASSERT_NE(doll, nullptr) << before.DollKey;
  engine::GameObject* button = Find("PartButton" + wrong);
  engine::GameObject* part = FindUnder(doll->transform(), wrong);
  engine::GameObject* torso = FindUnder(doll->transform(), "Torso");
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(button && part && torso && camera);
  const engine::Vec3 buttonAt = button->transform()->position();
  const engine::Vec3 partAt = part->transform()->localPosition();
  const engine::Vec3 torsoAt = torso->transform()->localPosition();
  const engine::Vec3 cameraAt = camera->transform()->position();

  run.Play("tap @PartButton" + wrong + "\n");
  float highestButton = 0, highestPart = 0, mostTurn = 0, mostKnock = 0;
  for (int frame = 0; frame < 20; ++frame) {
    run.Step();
    highestButton = std::max(highestButton, button->transform()->position().y - buttonAt.y);
    highestPart = std::max(highestPart, part->transform()->localPosition().y - partAt.y);
    mostTurn = std::max(mostTurn, std::abs(torso->transform()->localRotation()));
    mostKnock =
        std::max(mostKnock, engine::Vec3(camera->transform()->position() - cameraAt).Length());
  }
  EXPECT_GT(run.State().Anger, before.Anger) << "the bar still moves";
  EXPECT_GT(highestButton, 20.0f) << "the part's button is thrown up";
  EXPECT_GT(highestPart, 0.1f) << "the part under it goes with it";
  EXPECT_GT(mostTurn, 1.0f) << "the doll jerks";
  EXPECT_GT(mostKnock, 0.03f) << "the camera knocks";
  // All of it comes back to rest where it was, the part still offered.
  run.Step(40);
  EXPECT_NEAR(button->transform()->position().y, buttonAt.y, 1e-3f);
  EXPECT_NEAR(part->transform()->localPosition().y, partAt.y, 1e-4f);
  EXPECT_NEAR(torso->transform()->localPosition().x, torsoAt.x, 1e-4f);
  EXPECT_NEAR(torso->transform()->localRotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(camera->transform()->position().x, cameraAt.x, 1e-4f);
  EXPECT_NEAR(camera->transform()->position().y, cameraAt.y, 1e-4f);
  const GameState after = run.State();
  EXPECT_EQ(after.OfferedParts, before.OfferedParts);
  // A right pick straight after takes over from the throw and the jerk.
  run.Play("tap @PartButton" + wrong + "\nwait 3\ntap @PartButton" + after.WantedPart +
           "\nwait until sewready == true within 300\n");
  EXPECT_EQ(run.State().PartBeingSewn, after.WantedPart);
}

TEST_F(TableTest, TheFailEffectDarkensTheEdgesAndLeavesTheMiddleClear) {
  GameRun run(dir);
  run.Play(START);
  Velmo::SewEffect* effect = Flow()->FailEffect.get();
  ASSERT_NE(effect, nullptr);
  engine::Transform* wash = effect->transform()->Find("Wash");
  ASSERT_NE(wash, nullptr);
  auto* image = wash->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // A picture with a clear middle, not a colour over the whole screen.
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_NE(image->sprite()->name().find("FailVignette"), std::string::npos)
      << image->sprite()->name();
  EXPECT_EQ(image->color(), engine::Color::White());
}

TEST_F(TableTest, TheRemotesPartIsMarkedByAHaloCentredOnItAndALift) {
  GameRun run(dir, 1, false, {true, 0, 0});
  run.Play(START_WITH_THE_REMOTE);
  const GameState s = run.State();
  ASSERT_EQ(s.Selected.rfind("PartButton", 0), 0u) << s.Selected;
  engine::GameObject* marked = Find(s.Selected);
  ASSERT_NE(marked, nullptr);
  auto* mark = marked->GetComponent<Velmo::DollOutline>();
  ASSERT_TRUE(mark && mark->HaloImage && mark->Lifted && mark->OutlineImage);
  EXPECT_TRUE(mark->IsMarked());
  EXPECT_EQ(mark->HaloImage->color().a, 1.0f);
  EXPECT_GT(mark->Lifted->localScale().x, 1.05f);
  EXPECT_EQ(mark->OutlineImage->color().a, 0.0f) << "no second, shifted silhouette";
  // Centred on the part and wider than its button on both sides.
  const engine::Vec2 halo = ScreenCentre(mark->HaloImage->gameObject());
  const engine::Vec2 part = ScreenCentre(marked);
  EXPECT_LT(engine::Vec2::Distance(halo, part), 1.0f);
  const engine::Vec2 haloSize = mark->HaloImage->rectTransform()->sizeDelta();
  const engine::Vec2 buttonSize = marked->rectTransform()->sizeDelta();
  EXPECT_GT(haloSize.x, buttonSize.x);
  EXPECT_GT(haloSize.y, buttonSize.y);
  // Moving on along the row hands the mark to the next part and leaves
  // none behind.
  run.Play("press Right\nwait 4\n");
  if (run.State().Selected == s.Selected) run.Play("press Left\nwait 4\n");
  ASSERT_NE(run.State().Selected, s.Selected);
  ASSERT_EQ(run.State().Selected.rfind("PartButton", 0), 0u) << run.State().Selected;
  EXPECT_FALSE(mark->IsMarked());
  EXPECT_EQ(mark->HaloImage->color().a, 0.0f);
  EXPECT_EQ(mark->Lifted->localScale().x, 1.0f);
  engine::GameObject* next = Find(run.State().Selected);
  ASSERT_NE(next, nullptr);
  auto* nextMark = next->GetComponent<Velmo::DollOutline>();
  ASSERT_NE(nextMark, nullptr);
  EXPECT_TRUE(nextMark->IsMarked());
}

}  // namespace app::test
