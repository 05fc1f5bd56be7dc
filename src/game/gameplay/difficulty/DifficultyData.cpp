/*
 * Turns the difficulty file into an anger scale and a fixed number of levels, and picks the level
 * for a merit score. Load reads the JSON and passes it to FromJson, where the checks report into
 * one ContentFile; the result then carries either the data or the error. Values are read in
 * dependency order, because earlier ones set the ranges allowed for later ones.
 */
#include "game/gameplay/difficulty/DifficultyData.h"

#include <algorithm>

namespace Velmo {

using engine::json::Value;

int DifficultyData::LevelFor(int meritPoint) const {
  int level = 0;
  // The last threshold reached wins, which relies on the ascending order FromJson enforces. With
  // thresholds starting 0, 10, 25, a score of 12 gives level 1; a score below them all still gives
  // 0.
  for (int i = 1; i < LEVEL_COUNT; ++i) {
    if (meritPoint >= Levels[i].FromMeritPoint) level = i;
  }
  return level;
}

ContentLoad<DifficultyData> DifficultyData::FromJson(const Value& json, std::string fileLabel) {
  ContentFile file(std::move(fileLabel));
  ContentObject root = ContentObject::Root(file, json);
  root.Version(FORMAT_VERSION);

  DifficultyData data;
  // The scale comes first: the amounts are checked against its maximum.
  ContentObject bar = root.Object("AngryBar");
  AngerScale& scale = data.AngryBar;
  scale.MaxAngerAmount = bar.Int("MaxAngerAmount", 1, 1000000);
  scale.LowAngerAmount = bar.Int("LowAngerAmount", 0, scale.MaxAngerAmount - 1);
  // The max keeps the range from turning inside out when there is no room left: with a maximum of
  // 100 and a low of 99 it becomes 100 to 100, and the check below then refuses that 100.
  scale.MidAngerAmount = bar.Int("MidAngerAmount", scale.LowAngerAmount + 1,
                                 std::max(scale.LowAngerAmount + 1, scale.MaxAngerAmount - 1));
  if (!file.Failed() && scale.MidAngerAmount >= scale.MaxAngerAmount) {
    bar.Fail("MidAngerAmount", "expected below MaxAngerAmount", Value(scale.MidAngerAmount));
  }
  scale.HighAngerAmount =
      bar.Int("HighAngerAmount", scale.MidAngerAmount, scale.MaxAngerAmount, scale.MaxAngerAmount);

  int count = 0;
  root.Objects("Levels", LEVEL_COUNT, [&](const ContentObject& level, int i) {
    ++count;
    // A surplus level is counted but not stored, since data.Levels has no slot for it; the count
    // check afterwards reports it.
    if (i >= LEVEL_COUNT) return;
    DifficultyLevel& out = data.Levels[i];
    if (i == 0) {
      out.FromMeritPoint = level.Int("FromMeritPoint", 0, 0);
    } else {
      // Forces strictly rising thresholds: after a level at 40, the next must lie from 41 to 1040.
      out.FromMeritPoint = level.Int("FromMeritPoint", data.Levels[i - 1].FromMeritPoint + 1,
                                     data.Levels[i - 1].FromMeritPoint + 1000);
    }
    out.NeedleSpeedPerHole = level.Float("NeedleSpeedPerHole", 0.05f, 10.0f);
    out.MistakeWrongHoleAmount = level.Int("MistakeWrongHoleAmount", 1, scale.MaxAngerAmount);
    out.MistakeMissedAllHolesAmount =
        level.Int("MistakeMissedAllHolesAmount", 1, scale.MaxAngerAmount);
    out.MistakeWrongDollPartAmount =
        level.Int("MistakeWrongDollPartAmount", 1, scale.MaxAngerAmount);
  });
  // Skipped after an earlier failure, so that the first error is not followed by a count
  // complaint.
  if (!file.Failed() && count != LEVEL_COUNT) {
    root.Fail("Levels", "expected exactly " + std::to_string(LEVEL_COUNT) + " levels, found " +
                            std::to_string(count));
  }

  ContentLoad<DifficultyData> out;
  if (file.Failed()) {
    out.Error = file.Error();
  } else {
    out.Data = data;
  }
  return out;
}

ContentLoad<DifficultyData> DifficultyData::Load(const std::string& resourcePath) {
  ContentFile file(resourcePath);
  auto json = ContentFile::Read(resourcePath, file);
  if (!json) return {std::nullopt, file.Error()};
  return FromJson(*json, file.Label());
}

}  // namespace Velmo
