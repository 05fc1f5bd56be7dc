#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace Velmo {

class GamePointManager;
struct DifficultyData;

/// Turns the run's merit points into one of five difficulty levels and
/// exposes the level's needle hop duration and mistake amounts.
class GameDifficultyManager : public engine::Behaviour {
 public:
  static constexpr int LEVEL_COUNT = 5;

  engine::Ref<::Velmo::GamePointManager> GamePointManager;

  float CurrentNeedleSpeedPerHole = 0.5f;
  int32_t CurrentMistakeWrongHoleAmount = 0;
  int32_t CurrentMistakeMissedAllHolesAmount = 0;
  int32_t CurrentMistakeWrongDollPartAmount = 0;
  /// The level now, 0 to 4.
  int CurrentLevel = 0;

  /// The per-level tables, five entries each, indexed by level; and the
  /// merit points from which each level holds (0, 3, 6, 11, 16).
  std::vector<float> NeedleSpeedPerHole;
  std::vector<int32_t> MistakeWrongHoleAmount;
  std::vector<int32_t> MistakeMissedAllHolesAmount;
  std::vector<int32_t> MistakeWrongDollPartAmount;
  std::vector<int32_t> LevelFromMeritPoint = {0, 3, 6, 11, 16};

  /// Fills the tables from the difficulty file and recomputes the level.
  void SetTables(const DifficultyData& data);

  /// A completed doll: one merit point, then the level.
  void EarnMeritPoint();
  /// An attached part.
  void AddPartCount();
  /// The level from the run's merit points, and its four values.
  void UpdateDifficulty();
  /// The level `meritPoint` gives under `LevelFromMeritPoint`.
  int LevelFor(int32_t meritPoint) const;

  float GetCurrentNeedleSpeedPerHole() const { return CurrentNeedleSpeedPerHole; }
  int32_t GetCurrentMistakeWrongHoleAmount() const { return CurrentMistakeWrongHoleAmount; }
  int32_t GetCurrentMistakeMissedAllHolesAmount() const {
    return CurrentMistakeMissedAllHolesAmount;
  }
  int32_t GetCurrentMistakeWrongDollPartAmount() const { return CurrentMistakeWrongDollPartAmount; }
  int GetCurrentLevel() const { return CurrentLevel; }

 protected:
  /// The level is computed and the merit label drawn when created.
  void Start() override;
};

}  // namespace Velmo
