#pragma once

#include "game/data/ContentReader.h"

#include <array>
#include <cstdint>
#include <string>

namespace Velmo {

/// One difficulty level.
struct DifficultyLevel {
  /// The run's merit points from which this level holds.
  int32_t FromMeritPoint = 0;
  /// Seconds of one needle hop; the larger, the slower.
  float NeedleSpeedPerHole = 0.5f;
  /// Anger added by each kind of mistake.
  int32_t MistakeWrongHoleAmount = 0;
  int32_t MistakeMissedAllHolesAmount = 0;
  int32_t MistakeWrongDollPartAmount = 0;
};

/// The anger bar's scale and its picture thresholds.
struct AngerScale {
  int32_t MaxAngerAmount = 100;
  /// Anger up to Low shows the low pictures, up to Mid the middle ones.
  int32_t LowAngerAmount = 30;
  int32_t MidAngerAmount = 60;
  /// Kept with the others; nothing reads it.
  int32_t HighAngerAmount = 90;
};

/// The difficulty file, "Data/Difficulty" (assets/data/Difficulty.json).
///
/// Format version 1, a JSON object:
///
///     { "FormatVersion": 1,
///       "Levels": [ { "FromMeritPoint": 0, "NeedleSpeedPerHole": 0.6,
///                     "MistakeWrongHoleAmount": 20, "MistakeMissedAllHolesAmount": 15,
///                     "MistakeWrongDollPartAmount": 25 }, ... five levels ],
///       "AngryBar": { "MaxAngerAmount": 100, "LowAngerAmount": 30, "MidAngerAmount": 60,
///                     "HighAngerAmount": 90 } }
///
/// - `Levels`: exactly five, the first from 0 merit points and each later one
///   from more than the one before; hop durations from 0.05 to 10 seconds;
///   amounts from 1 to `MaxAngerAmount` (a mistake always angers).
/// - `AngryBar`: `MaxAngerAmount` at least 1; 0 <= Low < Mid < Max;
///   `HighAngerAmount` from Mid to Max.
struct DifficultyData {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr int LEVEL_COUNT = 5;
  static constexpr const char* RESOURCE_PATH = "Data/Difficulty";

  std::array<DifficultyLevel, LEVEL_COUNT> Levels{};
  AngerScale AngryBar;

  /// The level the run's merit points give: the last whose
  /// `FromMeritPoint` they reach.
  int LevelFor(int meritPoint) const;

  static ContentLoad<DifficultyData> FromJson(const engine::json::Value& json,
                                              std::string fileLabel);
  static ContentLoad<DifficultyData> Load(const std::string& resourcePath = RESOURCE_PATH);
};

/// The builder's entry point: the difficulty file, or its one error.
inline ContentLoad<DifficultyData> LoadDifficultyData() {
  return DifficultyData::Load();
}

}  // namespace Velmo
