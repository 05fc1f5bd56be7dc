/*
 * Checks that DifficultyData::FromJson accepts the shipped tables and refuses damaged ones with an
 * exact message. The shipped file is parsed from disk and its thresholds are compared with fixed
 * numbers. The refusal test instead builds a small valid table in memory, breaks one thing per
 * case and compares the whole error text, so a change in wording or in the order of the checks
 * shows up here.
 */
#include "engine/json/Json.h"
#include "game/gameplay/difficulty/DifficultyData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace Velmo {
namespace {

using engine::json::Value;

// Goes into the error messages only; the file itself is opened through the source directory, so
// the expected texts do not depend on where the tree lies.
const std::string FILE_LABEL = "assets/data/Difficulty.json";

// A file that cannot be opened reads as empty text, which is not valid JSON, so it is reported by
// the same expectation. The caller then gets an empty value and goes on to fail at its own load
// check.
Value Parse(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = engine::json::Parse(text);
  EXPECT_TRUE(json) << path << " is not JSON";
  return json ? *json : Value();
}

TEST(DifficultyDataTest, TheShippedTablesGiveFiveLevelsAtTheMeritThresholds) {
  auto load = DifficultyData::FromJson(
      Parse(std::string(GRIMSEW_SOURCE_DIR) + "/assets/data/Difficulty.json"), FILE_LABEL);
  ASSERT_TRUE(load) << load.Error;
  const DifficultyData& data = *load.Data;
  const int from[] = {0, 3, 6, 11, 16};
  for (int i = 0; i < DifficultyData::LEVEL_COUNT; ++i) {
    EXPECT_EQ(data.Levels[i].FromMeritPoint, from[i]);
    if (i > 0) {
      // Each level is at least as hard as the one before.
      EXPECT_LT(data.Levels[i].NeedleSpeedPerHole, data.Levels[i - 1].NeedleSpeedPerHole);
      // The needle value must fall strictly from level to level, while this amount may stay equal.
      EXPECT_GE(data.Levels[i].MistakeWrongHoleAmount, data.Levels[i - 1].MistakeWrongHoleAmount);
    }
  }
  // The pairs sit on both sides of each threshold: 2 points still give level 0 and 3 give level 1,
  // 15 give level 3 and 16 give level 4. Points far past the last threshold, such as 40, stay at
  // level 4.
  const std::pair<int, int> levels[] = {{0, 0},  {2, 0},  {3, 1},  {5, 1},  {6, 2},
                                        {10, 2}, {11, 3}, {15, 3}, {16, 4}, {40, 4}};
  for (auto [merit, level] : levels) EXPECT_EQ(data.LevelFor(merit), level) << merit;
}

// Builds a new value on each call, so one case's damage cannot reach the next. HighAngerAmount is
// left out on purpose of the default check below.
Value GoodTables() {
  Value root = Value::object();
  root["FormatVersion"] = 1;
  Value levels = Value::array();
  const int from[] = {0, 3, 6, 11, 16};
  for (int i = 0; i < 5; ++i) {
    // The entries are all different: needle values run from 0.6 down to 0.2 and wrong hole amounts
    // from 20 up to 24.
    levels.push_back(Value{{"FromMeritPoint", from[i]},
                           {"NeedleSpeedPerHole", 0.6 - 0.1 * i},
                           {"MistakeWrongHoleAmount", 20 + i},
                           {"MistakeMissedAllHolesAmount", 15 + i},
                           {"MistakeWrongDollPartAmount", 25 + i}});
  }
  root["Levels"] = levels;
  root["AngryBar"] = Value{{"MaxAngerAmount", 100}, {"LowAngerAmount", 30}, {"MidAngerAmount", 60}};
  return root;
}

// One way to damage valid tables: breakIt changes the given value in place, and error is the full
// text expected, not a fragment.
struct BadTables {
  const char* name;
  std::function<void(Value&)> breakIt;
  const char* error;
};

TEST(DifficultyDataTest, BadTablesAreRefusedWithOneMessageNamingFileFieldAndValue) {
  // The untouched tables must load first; otherwise a refusal below could come from the base
  // tables and not from the damage.
  auto good = DifficultyData::FromJson(GoodTables(), FILE_LABEL);
  ASSERT_TRUE(good) << good.Error;
  EXPECT_EQ(good.Data->AngryBar.HighAngerAmount, 100);  // defaults to the maximum

  // Some limits come from neighbouring values. Level 2 starts at 6, so level 3 must start at 7 or
  // later. With the low amount raised to 70, the middle one must lie from 71 to 99, so the message
  // names the middle field although the low one was changed. The sixth level repeats the threshold
  // 16 but is refused for the count, which is therefore checked first.
  const BadTables cases[] = {
      {"four levels", [](Value& r) { r["Levels"].erase(4); },
       "assets/data/Difficulty.json: Levels: expected at least 5 entries, found 4"},
      {"six levels", [](Value& r) { r["Levels"].push_back(r["Levels"][4]); },
       "assets/data/Difficulty.json: Levels: expected exactly 5 levels, found 6"},
      {"missing amount", [](Value& r) { r["Levels"][2].erase("MistakeWrongHoleAmount"); },
       "assets/data/Difficulty.json: Levels[2].MistakeWrongHoleAmount: missing"},
      {"amount as text", [](Value& r) { r["Levels"][1]["MistakeWrongDollPartAmount"] = "30"; },
       "assets/data/Difficulty.json: Levels[1].MistakeWrongDollPartAmount: expected an integer "
       "from 1 to 100, found \"30\""},
      {"a mistake that angers nobody",
       [](Value& r) { r["Levels"][0]["MistakeMissedAllHolesAmount"] = 0; },
       "assets/data/Difficulty.json: Levels[0].MistakeMissedAllHolesAmount: out of range: "
       "expected an integer from 1 to 100, found 0"},
      {"a needle standing still", [](Value& r) { r["Levels"][3]["NeedleSpeedPerHole"] = -1; },
       "assets/data/Difficulty.json: Levels[3].NeedleSpeedPerHole: out of range: expected a "
       "number from 0.05 to 10, found -1"},
      {"a first level after 0", [](Value& r) { r["Levels"][0]["FromMeritPoint"] = 1; },
       "assets/data/Difficulty.json: Levels[0].FromMeritPoint: out of range: expected an integer "
       "from 0 to 0, found 1"},
      {"thresholds out of order", [](Value& r) { r["Levels"][3]["FromMeritPoint"] = 6; },
       "assets/data/Difficulty.json: Levels[3].FromMeritPoint: out of range: expected an integer "
       "from 7 to 1006, found 6"},
      {"no bar", [](Value& r) { r.erase("AngryBar"); },
       "assets/data/Difficulty.json: AngryBar: missing"},
      {"an empty bar", [](Value& r) { r["AngryBar"]["MaxAngerAmount"] = 0; },
       "assets/data/Difficulty.json: AngryBar.MaxAngerAmount: out of range: expected an integer "
       "from 1 to 1000000, found 0"},
      {"low above mid", [](Value& r) { r["AngryBar"]["LowAngerAmount"] = 70; },
       "assets/data/Difficulty.json: AngryBar.MidAngerAmount: out of range: expected an integer "
       "from 71 to 99, found 60"},
      {"mid at the top", [](Value& r) { r["AngryBar"]["MidAngerAmount"] = 100; },
       "assets/data/Difficulty.json: AngryBar.MidAngerAmount: out of range: expected an integer "
       "from 31 to 99, found 100"},
      {"an amount above the bar", [](Value& r) { r["Levels"][4]["MistakeWrongHoleAmount"] = 150; },
       "assets/data/Difficulty.json: Levels[4].MistakeWrongHoleAmount: out of range: expected an "
       "integer from 1 to 100, found 150"},
      {"no version", [](Value& r) { r.erase("FormatVersion"); },
       "assets/data/Difficulty.json: FormatVersion: missing"},
  };
  for (const BadTables& c : cases) {
    Value tables = GoodTables();
    c.breakIt(tables);
    auto load = DifficultyData::FromJson(tables, FILE_LABEL);
    // A refusal must leave no data at all, so a caller cannot pick up half-read tables.
    EXPECT_FALSE(load.Data) << c.name;
    EXPECT_EQ(load.Error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace Velmo
