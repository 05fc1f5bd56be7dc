/*
 * Chooses a difficulty level from the run's merit points and copies that level's row out of four
 * parallel tables into the Current values, which the getters return. UpdateDifficulty does this,
 * and it runs at the start, after new tables arrive and after each earned point. Nothing here
 * listens for point changes, so code that resets the points elsewhere has to call it as well.
 */
#include "game/gameplay/difficulty/GameDifficultyManager.h"

#include "engine/core/Log.h"
#include "game/gameplay/difficulty/DifficultyData.h"
#include "game/gameplay/difficulty/GamePointManager.h"

#include <algorithm>

namespace Velmo {
namespace {

// An empty table gives back `fallback`; callers pass the present value, so the defaults hold until
// SetTables has run. `level` must not be negative, as only the upper end is clamped: level 4 in a
// three-entry table reads index 2.
template <class T>
T Entry(const std::vector<T>& table, int level, T fallback) {
  if (table.empty()) return fallback;
  // A short table holds its last level for the rest, rather than reading
  // past its end.
  const int index = std::min(level, static_cast<int>(table.size()) - 1);
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

void GameDifficultyManager::Start() {
  UpdateDifficulty();
  if (GamePointManager) GamePointManager->UpdateMeritPointText();
}

void GameDifficultyManager::SetTables(const DifficultyData& data) {
  // The rows are appended below, so without clearing, a second call would leave the old ones in
  // front and they would still be used.
  NeedleSpeedPerHole.clear();
  MistakeWrongHoleAmount.clear();
  MistakeMissedAllHolesAmount.clear();
  MistakeWrongDollPartAmount.clear();
  LevelFromMeritPoint.clear();
  for (const DifficultyLevel& level : data.Levels) {
    LevelFromMeritPoint.push_back(level.FromMeritPoint);
    NeedleSpeedPerHole.push_back(level.NeedleSpeedPerHole);
    MistakeWrongHoleAmount.push_back(level.MistakeWrongHoleAmount);
    MistakeMissedAllHolesAmount.push_back(level.MistakeMissedAllHolesAmount);
    MistakeWrongDollPartAmount.push_back(level.MistakeWrongDollPartAmount);
  }
  UpdateDifficulty();
}

// Keeps the last threshold reached, so the table must ascend. With 0, 3, 6, 11, 16, a merit of 7
// passes 3 and 6 and gives level 2. Entry 0 is not compared: fewer points, or an empty table, give
// level 0.
int GameDifficultyManager::LevelFor(int32_t meritPoint) const {
  int level = 0;
  for (int i = 1; i < static_cast<int>(LevelFromMeritPoint.size()) && i < LEVEL_COUNT; ++i) {
    if (meritPoint >= LevelFromMeritPoint[static_cast<std::size_t>(i)]) level = i;
  }
  return level;
}

void GameDifficultyManager::EarnMeritPoint() {
  // The point must be added before the level is computed, or the level would lag one doll behind.
  if (GamePointManager) GamePointManager->EarnMeritPoint(1);
  UpdateDifficulty();
}

void GameDifficultyManager::AddPartCount() {
  if (GamePointManager) GamePointManager->AddPartCount(1);
}

void GameDifficultyManager::UpdateDifficulty() {
  const int32_t merit = GamePointManager ? GamePointManager->GetMeritPoint() : 0;
  CurrentLevel = LevelFor(merit);
  CurrentNeedleSpeedPerHole = Entry(NeedleSpeedPerHole, CurrentLevel, CurrentNeedleSpeedPerHole);
  CurrentMistakeWrongHoleAmount =
      Entry(MistakeWrongHoleAmount, CurrentLevel, CurrentMistakeWrongHoleAmount);
  CurrentMistakeMissedAllHolesAmount =
      Entry(MistakeMissedAllHolesAmount, CurrentLevel, CurrentMistakeMissedAllHolesAmount);
  CurrentMistakeWrongDollPartAmount =
      Entry(MistakeWrongDollPartAmount, CurrentLevel, CurrentMistakeWrongDollPartAmount);
}

}  // namespace Velmo
