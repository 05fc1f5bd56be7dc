// The difficulty file (Data/Difficulty): the reader, then what the game
// takes for granted of a table it let through: five levels from 0 merit
// points up, hops the needle can make, mistakes that anger without
// overflowing the bar, and thresholds in order.
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/gameplay/difficulty/DifficultyData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr const char* LABEL = "assets/data/Difficulty.json";

void Check(const Velmo::DifficultyData& table) {
  const Velmo::AngerScale& bar = table.AngryBar;
  if (bar.MaxAngerAmount < 1) __builtin_trap();
  if (bar.LowAngerAmount < 0 || bar.LowAngerAmount >= bar.MidAngerAmount ||
      bar.MidAngerAmount >= bar.MaxAngerAmount)
    __builtin_trap();
  if (bar.HighAngerAmount < bar.MidAngerAmount || bar.HighAngerAmount > bar.MaxAngerAmount)
    __builtin_trap();
  for (int i = 0; i < Velmo::DifficultyData::LEVEL_COUNT; ++i) {
    const Velmo::DifficultyLevel& level = table.Levels[static_cast<std::size_t>(i)];
    if (i == 0
            ? level.FromMeritPoint != 0
            : level.FromMeritPoint <= table.Levels[static_cast<std::size_t>(i) - 1].FromMeritPoint)
      __builtin_trap();
    if (!(level.NeedleSpeedPerHole >= 0.05f && level.NeedleSpeedPerHole <= 10.0f)) __builtin_trap();
    for (const int32_t amount : {level.MistakeWrongHoleAmount, level.MistakeMissedAllHolesAmount,
                                 level.MistakeWrongDollPartAmount})
      if (amount < 1 || amount > bar.MaxAngerAmount) __builtin_trap();
  }
  // The level of a run never falls as its merit points grow, and each
  // level's own threshold reaches it.
  int previous = 0;
  for (int merit = -2; merit <= table.Levels.back().FromMeritPoint + 2; ++merit) {
    const int level = table.LevelFor(merit);
    if (level < previous || level < 0 || level >= Velmo::DifficultyData::LEVEL_COUNT)
      __builtin_trap();
    previous = level;
  }
  for (int i = 0; i < Velmo::DifficultyData::LEVEL_COUNT; ++i)
    if (table.LevelFor(table.Levels[static_cast<std::size_t>(i)].FromMeritPoint) != i)
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = engine::json::Parse(text);
  if (!json) return 0;
  const auto table = Velmo::DifficultyData::FromJson(*json, LABEL);
  if (!table) {
    // One message naming the file, as every content error does.
    if (table.Error.rfind(std::string(LABEL) + ": ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!table.Error.empty()) __builtin_trap();
  Check(*table.Data);
  return 0;
}
