/*
 * Plays one sewing part through its gameplay, from the first sweep of the needle to the reset
 * after the last point. The fixture wires a manager with its points and strings, a needle, a sew
 * button and an anger bar in code, and leaves the part switched off. A test calls Activate(),
 * which starts the part, then places the needle by hand and presses through the sewing manager.
 * The results are read from the manager's due point, the strings' active flags and the anger
 * total.
 */
#include "support/GameFixture.h"
#include "support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/sewing/SewNeedle.h"
#include "game/gameplay/sewing/SewPoint.h"
#include "game/gameplay/sewing/SewPointManager.h"
#include "game/gameplay/sewing/SewingGameplayManager.h"
#include "game/gameplay/sewing/SewingPrefabs.h"
#include "game/ui/motion/LerpTransform.h"

#include <gtest/gtest.h>

namespace Velmo {
namespace {

using engine::Vec2;
using engine::Vec3;

// Eight points in two horizontal rows, 1 unit apart; row 1 at y 0, row 2 at
// y 1; the needle sweeps from x 0 to x 3.
class SweepTest : public testing_support::GameFixture {
 protected:
  static constexpr int POINTS = 8;
  // The two amounts differ, so the bar's total tells which kind of mistake was charged.
  static constexpr int WRONG = 9;
  static constexpr int MISSED = 4;

  SewingGameplayManager* sewing = nullptr;
  SewPointManager* manager = nullptr;
  SewNeedle* needle = nullptr;
  AngryBar* bar = nullptr;
  std::vector<engine::GameObject*> strings;

  void SetUp() override {
    InstallRuntime();
    engine::BuildScope scope;
    bar = engine::GameObject::Create("AngryBar")->AddComponent<AngryBar>();
    auto* difficulty =
        engine::GameObject::Create("Difficulty")->AddComponent<GameDifficultyManager>();
    // Half a second per hole and four holes in a row make a sweep of 2 seconds.
    difficulty->CurrentNeedleSpeedPerHole = 0.5f;
    difficulty->CurrentMistakeWrongHoleAmount = WRONG;
    difficulty->CurrentMistakeMissedAllHolesAmount = MISSED;

    sewing = engine::GameObject::Create("Sewing")->AddComponent<SewingGameplayManager>();
    sewing->SewButton = engine::GameObject::Create("SewButton");
    needle = SewingPrefabs::SweepNeedle()->Instantiate()->GetComponent<SewNeedle>();
    needle->StartPos1 = {0, 0};
    needle->EndPos1 = {3, 0};
    needle->StartPos2 = {0, 1};
    needle->EndPos2 = {3, 1};
    needle->CircleColliderRadius = 0.1f;

    engine::GameObject* partObject = engine::GameObject::Create("PartSewing");
    // Stays off until Activate(), so the manager has its references, points and strings before the
    // part is switched on.
    partObject->SetActive(false);
    manager = partObject->AddComponent<SewPointManager>();
    manager->SewingGameplayManager = sewing;
    manager->SewNeedle = needle;
    manager->angryBar = bar;
    manager->gameDifficulty = difficulty;
    for (int id = 0; id < POINTS; ++id) {
      auto* go = engine::GameObject::Create("SewPoint", partObject->transform());
      // Integer division puts ids 2k and 2k + 1 at the same x, one on each row: id 4 lies at (2,
      // 0) and id 5 at (2, 1).
      go->transform()->SetPosition(Vec3(static_cast<float>(id / 2), id % 2 == 0 ? 0.0f : 1.0f, 0));
      go->AddComponent<engine::physics::CircleCollider2D>(0.1f)->SetIsTrigger(true);
      auto* point = go->AddComponent<SewPoint>();
      point->Id = id;
      point->SewPointManager = manager;
      manager->SewPoints.push_back(point);
    }
    // One string per pair of points, so eight points need four.
    for (int k = 0; k < POINTS / 2; ++k) {
      auto* go = engine::GameObject::Create("SewString", partObject->transform());
      go->AddComponent<SewString>()->Id = k;
      go->SetActive(false);
      manager->SewStrings.push_back(go->GetComponent<SewString>());
      strings.push_back(go);
    }
    sewing->SewPointManagers.push_back(manager);
  }

  // The needle is reset before the part goes on. Switching the part on is what makes it the sewing
  // manager's current one and shows the button.
  void Activate() {
    needle->ResetSewNeedle();
    manager->gameObject()->SetActive(true);
  }

  /// Stops the sweep with the needle over point `id`.
  void StandOn(int id) {
    // Without the abort the running lerp would carry the needle off the point in the next frame.
    needle->IsMoving = false;
    needle->LerpTransform->AbortMoveLerp();
    needle->transform()->SetPosition(
        Vec3(static_cast<float>(id / 2), id % 2 == 0 ? 0.0f : 1.0f, 0));
  }
};

TEST_F(SweepTest, OneSweepOfARowTakesOneHoleTimePerPointOfTheRow) {
  Activate();
  EXPECT_EQ(sewing->CurrentSewPointManager.get(), manager);
  EXPECT_TRUE(sewing->SewButton->activeSelf());
  EXPECT_FLOAT_EQ(needle->LerpTransform->Duration, 2.0f);
  // The first sweep ends at the far end after two seconds, then turns.
  StepSeconds(1.0);
  EXPECT_NEAR(needle->transform()->position().x, 1.5f, 0.1f);
  // 2.15 seconds in all, just past the 2 second sweep, so the needle is already on its way back.
  StepSeconds(1.15);
  EXPECT_EQ(needle->LerpInfo, SewNeedle::LerpDetail::End1ToStart1);
  StepSeconds(0.9);
  // About 1.05 seconds into the way back at 1.5 units a second: 3 - 1.58 is near 1.42, inside the
  // tolerance.
  EXPECT_NEAR(needle->transform()->position().x, 1.5f, 0.15f);
}

TEST_F(SweepTest, ARightPressClosesPairsAndTheNextSweepStartsInsideTheOtherRow) {
  Activate();
  StandOn(0);
  sewing->SewButtonClicked();
  EXPECT_EQ(manager->CurrentSewPoint, 1);
  EXPECT_FALSE(strings[0]->activeSelf()) << "an even point opens a pair only";
  StepSeconds(0.45);  // the success animation
  // The due point is now 1, which lies on row 2, so the needle has changed rows.
  EXPECT_EQ(needle->CurrentPos, 2);
  Step(2);
  const Vec3 p = needle->transform()->position();
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  EXPECT_GT(p.x, 0.0f) << "the sweep began at its start";

  StandOn(1);
  sewing->SewButtonClicked();
  // Point 1 completes the pair, and its string shows at the press itself, with no frame in
  // between.
  EXPECT_TRUE(strings[0]->activeSelf());
  EXPECT_EQ(bar->GetAngerAmount(), 0);
}

TEST_F(SweepTest, WrongAndMissedPressesCostAngerAndPausedPressesAreIgnored) {
  Activate();
  // Point 0 is due, so a press on 3 counts as a wrong hole.
  StandOn(3);
  sewing->SewButtonClicked();
  EXPECT_EQ(bar->GetAngerAmount(), WRONG);
  // The middle of four holes, about 0.71 from each, so the needle touches none. No frame runs
  // before the press, which must be judged from where the needle stands now.
  needle->transform()->SetPosition(Vec3(0.5f, 0.5f, 0));
  sewing->SewButtonClicked();
  EXPECT_EQ(bar->GetAngerAmount(), WRONG + MISSED);
  // Neither mistake moves the due point on.
  EXPECT_EQ(manager->CurrentSewPoint, 0);
}

TEST_F(SweepTest, TheLastPointFinishesThePartAndResetStartsOver) {
  Activate();
  for (int id = 0; id < POINTS; ++id) {
    StandOn(id);
    sewing->SewButtonClicked();
    // Each success animation has to end before the next point is pressed.
    StepSeconds(0.45);
  }
  EXPECT_FALSE(manager->gameObject()->activeSelf());
  EXPECT_EQ(sewing->CurrentSewPointManager.get(), nullptr);
  EXPECT_FALSE(sewing->SewButton->activeSelf());
  // The part is off by now, so only the strings' own flags can tell that they were shown.
  for (auto* piece : strings) EXPECT_TRUE(piece->activeSelf());

  sewing->ResetSewingGameplay();
  EXPECT_EQ(manager->CurrentSewPoint, 0);
  for (auto* piece : strings) EXPECT_FALSE(piece->activeSelf());
  EXPECT_EQ(needle->transform()->position(), Vec3(0, 0, 0));
  testing_support::LogCapture log;
  // The reset makes no part current, so a press only logs a message.
  sewing->SewButtonClicked();
  EXPECT_TRUE(log.Contains("no active sew point manager"));
}

}  // namespace
}  // namespace Velmo
