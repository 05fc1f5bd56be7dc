/*
 * Drives merit points, mistakes and attached parts through a running scene and checks what follows
 * from them. Points earned through Difficulty raise the run's counter, the stored totals and the
 * level, and the level selects the amounts that fill the anger bar. A full bar asks the flow
 * controller for a game over. Expected amounts are read from the loaded tables, while the merit
 * thresholds are written out here.
 */
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "game/gameplay/progress/SceneLogicFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Velmo {
namespace {

class DifficultyTest : public testing::SceneLogicFixture {
 protected:
  // The user record is made before the scene is built, so the scene's start-up has one to copy.
  // The step then lets the components start before a test uses them.
  void SetUp() override {
    SceneLogicFixture::SetUp();
    Self()->CreateUser("u-1");
    BuildScene();
    Step();
  }
  // Earns the points one by one, as play does, so the level passes through each value in between.
  void CompleteDolls(int count) {
    for (int i = 0; i < count; ++i) Difficulty->EarnMeritPoint();
  }
};

TEST_F(DifficultyTest, MeritPointsRaiseTheLevelAtTheThresholdsAndTheLevelSetsTheValues) {
  // The first number is a running total, not an increment: going from 3 to 5 earns two points.
  // Targets must therefore rise, since a negative difference would earn nothing and leave merit
  // wrong.
  const std::pair<int, int> steps[] = {{2, 0},  {3, 1},  {5, 1},  {6, 2}, {10, 2},
                                       {11, 3}, {15, 3}, {16, 4}, {40, 4}};
  int merit = 0;
  EXPECT_EQ(Difficulty->GetCurrentLevel(), 0);
  for (auto [target, level] : steps) {
    CompleteDolls(target - merit);
    merit = target;
    SCOPED_TRACE(merit);
    EXPECT_EQ(Points->GetMeritPoint(), merit);
    EXPECT_EQ(Difficulty->GetCurrentLevel(), level);
    const DifficultyLevel& expected = Tables.Levels[level];
    EXPECT_FLOAT_EQ(Difficulty->GetCurrentNeedleSpeedPerHole(), expected.NeedleSpeedPerHole);
    EXPECT_EQ(Difficulty->GetCurrentMistakeWrongHoleAmount(), expected.MistakeWrongHoleAmount);
    EXPECT_EQ(Difficulty->GetCurrentMistakeMissedAllHolesAmount(),
              expected.MistakeMissedAllHolesAmount);
    EXPECT_EQ(Difficulty->GetCurrentMistakeWrongDollPartAmount(),
              expected.MistakeWrongDollPartAmount);
  }
  EXPECT_EQ(Data->TotalMeritPoint, 40);
  // The working copy and the saved table must agree, which shows that earning a point also saves.
  EXPECT_EQ(StoredTable<UserData>()->TotalMeritPoint, 40);

  // A new run (retry, main menu, tutorial's end) starts again at level 0.
  Points->ResetMeritPoint();
  // Called after the reset, so the level is worked out from zero points.
  Difficulty->UpdateDifficulty();
  EXPECT_EQ(Difficulty->GetCurrentLevel(), 0);
}

TEST_F(DifficultyTest, TheMeritLabelShowsTheRunsPointsAndTheBestScoreIsNeverLowered) {
  auto* label =
      engine::GameObject::CreateUI("Merit", Root->transform())->AddComponent<engine::Text>();
  Points->MeritPointText = label;
  // With a best of 7, five points leave it alone, and three more bring the run to 8 and raise it.
  // The total grows in both cases.
  Data->UpdateHighScoreMeritPoint(7);
  const int32_t totalBefore = Data->TotalMeritPoint;

  CompleteDolls(5);
  EXPECT_EQ(label->text(), "5");
  EXPECT_EQ(Data->HighScoreMeritPoint, 7);
  EXPECT_EQ(Data->TotalMeritPoint, totalBefore + 5);

  CompleteDolls(3);
  EXPECT_EQ(Data->HighScoreMeritPoint, 8);
  EXPECT_EQ(StoredTable<UserData>()->HighScoreMeritPoint, 8);
  Points->ResetMeritPoint();
  EXPECT_EQ(label->text(), "0");
}

// Plays each kind of mistake at each level until the bar is full, and expects the game over at the
// last mistake and not before.
TEST_F(DifficultyTest, EachLevelsMistakesFillTheBarAndTheFullBarStartsOneGameOver) {
  struct Kind {
    const char* name;
    // A pointer to member lets one loop read three different amounts from whichever level is
    // current.
    int32_t DifficultyLevel::*amount;
    int code;
  };
  const Kind kinds[] = {{"wrong hole", &DifficultyLevel::MistakeWrongHoleAmount, 1},
                        {"missed all holes", &DifficultyLevel::MistakeMissedAllHolesAmount, 1},
                        {"wrong part", &DifficultyLevel::MistakeWrongDollPartAmount, 0}};
  for (int level = 0; level < DifficultyData::LEVEL_COUNT; ++level) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + " at level " + std::to_string(level));
      // The previous round ended in a game over with a full bar. Both must be cleared, or the
      // first mistake of this round would already find the status set.
      Flow->IsGameOver = false;
      Bar->ResetBarAmount();
      const int32_t amount = Tables.Levels[level].*kind.amount;
      const int32_t max = Bar->GetMaxAngerAmount();
      // Division rounded up. With a maximum of 100 and an amount of 30 it gives (100 + 29) / 30 =
      // 4: three mistakes reach 90, and the fourth would make 120 but is held at 100.
      const int needed = (max + amount - 1) / amount;
      for (int i = 1; i < needed; ++i) {
        Bar->AddBarAmount(amount, kind.code);
        EXPECT_FALSE(Flow->GetGameOverStatus()) << "mistake " << i;
      }
      Bar->AddBarAmount(amount, kind.code);
      EXPECT_EQ(Bar->GetAngerAmount(), max);
      EXPECT_FLOAT_EQ(Bar->GetFillFraction(), 1.0f);
      EXPECT_TRUE(Flow->GetGameOverStatus());
    }
  }
}

TEST_F(DifficultyTest, AngerIsClampedAndAFullBarAsksAgainEachTime) {
  Bar->SetScale(AngerScale{100, 30, 60, 90});
  Bar->AddBarAmount(-20, 1);
  EXPECT_EQ(Bar->GetAngerAmount(), 0);
  // 95 lies above all three lower amounts of the scale and still ends nothing; only reaching 100
  // does. The next 10 would make 105 and is cut to 100.
  Bar->AddBarAmount(95, 1);
  EXPECT_FALSE(Flow->GetGameOverStatus());
  Bar->AddBarAmount(10, 1);
  EXPECT_EQ(Bar->GetAngerAmount(), 100);
  EXPECT_TRUE(Flow->GetGameOverStatus());
  const int32_t overs = Data->GameOverCounter;
  Bar->AddBarAmount(0, 1);  // asked again, ignored by the flow controller
  // 100 plus the largest int32_t does not fit in 32 bits, so a plain sum would overflow. The bar
  // must still read 100.
  Bar->AddBarAmount(std::numeric_limits<int32_t>::max(), 0);
  EXPECT_EQ(Bar->GetAngerAmount(), 100);
  EXPECT_EQ(Data->GameOverCounter, overs);
  Bar->ResetBarAmount();
  EXPECT_EQ(Bar->GetAngerAmount(), 0);
  EXPECT_FLOAT_EQ(Bar->GetFillFraction(), 0.0f);
}

TEST_F(DifficultyTest, ThePicturesChangeAtTheLowAndMiddleThresholds) {
  Bar->SetScale(AngerScale{100, 30, 60, 90});
  auto* fill =
      engine::GameObject::CreateUI("Fill", Root->transform())->AddComponent<engine::Image>();
  auto* head =
      engine::GameObject::CreateUI("Head", Root->transform())->AddComponent<engine::Image>();
  auto* frame =
      engine::GameObject::CreateUI("Frame", Root->transform())->AddComponent<engine::Image>();
  Bar->BarFillImage = fill;
  Bar->BarHead = head;
  Bar->BarInnerFrame = frame;
  for (int i = 0; i < AngryBar::LEVEL_COUNT; ++i) {
    Bar->BarFillImages[i] = engine::Sprite::CreateSolid("Fill", {1, 1});
    Bar->BarHeadImages[i] = engine::Sprite::CreateSolid("Head", {1, 1});
    Bar->BarInnerFrameImages[i] = engine::Sprite::CreateSolid("Frame", {1, 1});
  }
  // Each threshold belongs to the level below it: 30 still shows the first pictures and 31 the
  // second, 60 the second and 61 the third. The cases end at 99, short of a full bar.
  const std::pair<int, int> cases[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {99, 2}};
  for (auto [anger, level] : cases) {
    // Emptied for each case, so the amount added is the anger itself and not a running sum.
    Bar->ResetBarAmount();
    Bar->AddBarAmount(anger, 1);
    SCOPED_TRACE(anger);
    EXPECT_EQ(Bar->GetAngerLevel(), level);
    EXPECT_FLOAT_EQ(fill->fillAmount(), anger / 100.0f);
    EXPECT_EQ(fill->sprite(), Bar->BarFillImages[level]);
    EXPECT_EQ(head->sprite(), Bar->BarHeadImages[level]);
    EXPECT_EQ(frame->sprite(), Bar->BarInnerFrameImages[level]);
  }
}

TEST_F(DifficultyTest, AttachedPartsAreCountedForTheRunAndTheStoredTotal) {
  Difficulty->AddPartCount();
  Difficulty->AddPartCount();
  EXPECT_EQ(Points->GetPartCount(), 2);
  EXPECT_EQ(Data->TotalPartCount, 2);
  EXPECT_EQ(StoredTable<UserData>()->TotalPartCount, 2);
  // The last call is compared because each part makes its own report; it carries the total so far,
  // not the 1 just added.
  EXPECT_EQ(Achievements->Calls.back(), "Tailor 2");
}

}  // namespace
}  // namespace Velmo
