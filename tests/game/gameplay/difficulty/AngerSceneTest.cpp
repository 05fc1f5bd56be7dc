#include "app/driver/GameRun.h"
#include "engine/core/World.h"
#include "game/core/Enum.h"
#include "game/data/DataSelf.h"
#include "game/gameplay/difficulty/DifficultyData.h"
#include "game/gameplay/progress/GameDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Velmo {
namespace {

using app::test::FreshDataDir;
using app::test::GameRun;

// The first doll of a run, its clue closed, its parts offered.
constexpr const char* TO_THE_TABLE = R"(
  tap @PlayButton
  wait until popups == PopupClue within 400
  wait 30
  press Escape
  wait until input == true
  wait until offered != "" within 200
)";

TEST(AngerSceneTest, WrongPartsAngerTheDollByTheFirstLevelsAmountUntilTheRunEnds) {
  auto tables = DifficultyData::Load();
  ASSERT_TRUE(tables) << tables.Error;
  const DifficultyLevel& first = tables.Data->Levels[0];
  const int max = tables.Data->AngryBar.MaxAngerAmount;
  const int needed =
      (max + first.MistakeWrongDollPartAmount - 1) / first.MistakeWrongDollPartAmount;
  const auto dir = FreshDataDir("anger-scene");
  {
    // A player who has been through the opening and the tutorial.
    GameRun first(dir, 3);
    auto* data = engine::FindObjectOfType<GameDataManager>(true);
    ASSERT_NE(data, nullptr);
    data->UpdateFirstTimePlaying(false);
    data->UpdateTutorialStatus(static_cast<int32_t>(Enum::TutorialStatus::Done));
  }
  {
    GameRun run(dir, 3);
    run.Play(TO_THE_TABLE);
    const app::GameState state = run.State();
    ASSERT_EQ(state.Anger, 0);
    EXPECT_EQ(state.AngerMax, max);
    EXPECT_EQ(state.DifficultyLevel, 0);
    const auto& offered = state.OfferedParts;
    auto wrong = std::find_if(offered.begin(), offered.end(),
                              [&](const std::string& p) { return p != state.WantedPart; });
    ASSERT_NE(wrong, offered.end()) << "only the wanted part is offered";

    // The closed clue's overlay takes taps until its fade has ended.
    run.Step(120);
    for (int i = 1; i <= needed; ++i) {
      SCOPED_TRACE(i);
      const int anger = std::min(max, i * first.MistakeWrongDollPartAmount);
      run.Play("tap @PartButton" + *wrong + "\nwait until anger == " + std::to_string(anger) +
               " within 60\n");
      const app::GameState after = run.State();
      EXPECT_EQ(after.GameOver, i == needed);
      if (i < needed) {
        EXPECT_EQ(after.WantedPart, state.WantedPart);  // a wrong pick moves nothing
      }
    }
  }
  // The game over was counted and stored with the run's end.
  GameRun again(dir, 3);
  again.Play("expect screen == MainMenu\n");
  ASSERT_TRUE(DataSelf::GetInstance()->User);
  EXPECT_EQ(DataSelf::GetInstance()->User->GameOverCounter, 1);
}

}  // namespace
}  // namespace Velmo
