/*
 * Checks how the doll roster is read, first from the shipped files and then from a small roster
 * built in memory. FromJson hands back either data or one error text, and the tests look at both
 * sides. GoodRoster is the shared base: one test reads it unchanged for its defaults, the refusal
 * test spoils a fresh copy per case, and the file test dumps it to disk. That last test goes
 * through LoadDollsData, which takes no path, so its fixture points the assets root at a scratch
 * folder.
 */
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/text/Localization.h"
#include "game/data/GameDataSO.h"
#include "game/gameplay/roster/DollsData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace Velmo {
namespace {

using engine::json::Value;

// Only a label that FromJson puts in front of its errors; nothing is opened through it. The
// refusal cases below spell the same path out in full, so a change here has to be made in each of
// them.
const std::string FILE_LABEL = "assets/data/Dolls.json";

Value ShippedJson() {
  std::ifstream in(std::string(GRIMSEW_SOURCE_DIR) + "/assets/data/Dolls.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = engine::json::Parse(text);
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
  // stand in a function that returns one. After a failed parse the caller gets a default Value.
  EXPECT_TRUE(json) << "the shipped roster is not JSON";
  return json ? *json : Value();
}

TEST(DollsDataTest, TheShippedRosterReadsWithSevenDollsAndEveryPhrase) {
  auto load = DollsData::FromJson(ShippedJson(), FILE_LABEL);
  ASSERT_TRUE(load) << load.Error;
  const DollsData& data = *load.Data;
  ASSERT_EQ(data.Dolls.size(), 7u);
  for (int id = 0; id < 7; ++id) EXPECT_NE(data.Find(id), nullptr) << id;
  EXPECT_EQ(data.NewDollPercents.size(), 7u);
  // The tutorial doll is optional, so its presence is asserted before it is dereferenced here and
  // again for the phrase checks.
  ASSERT_TRUE(data.TutorialDoll);
  EXPECT_EQ(data.TutorialDoll->DollPartOrder, std::vector<std::string>{"Head"});

  engine::Localization texts;
  ASSERT_TRUE(texts.Load(std::string(GRIMSEW_SOURCE_DIR) + "/assets/data/Localization.json"));
  texts.SetLanguage("English");
  // The tutorial doll is kept apart from Dolls, so a copy of the list is extended with it to put
  // it through the same phrase and figure checks.
  std::vector<DollRecord> all = data.Dolls;
  all.push_back(*data.TutorialDoll);
  for (const DollRecord& doll : all) {
    EXPECT_TRUE(texts.HasPhrase(doll.DollName)) << doll.DollName;
    // How tall each drawn doll stands on its 800-pixel picture.
    EXPECT_TRUE(doll.HasFigure) << doll.Key;
    // y grows upward, so High minus Low is the standing height. A figure from -310 to 310 is 620
    // tall and passes; one from -300 to 300 is exactly 600 and fails.
    EXPECT_GT(doll.FigureHigh.y - doll.FigureLow.y, 600.0f) << doll.Key;
    EXPECT_LE(doll.FigureHigh.y - doll.FigureLow.y, 800.0f) << doll.Key;
    for (const auto& clue : doll.Clues) {
      for (const std::string& key : clue) EXPECT_TRUE(texts.HasPhrase(key)) << key;
    }
  }
}

TEST(DollsDataTest, TheGameScenePreloadsEveryDollsPicture) {
  auto load = DollsData::FromJson(ShippedJson(), FILE_LABEL);
  ASSERT_TRUE(load) << load.Error;
  std::ifstream in(std::string(GRIMSEW_SOURCE_DIR) + "/assets/data/GameDataSO.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This reader reports through a list and can return data as well as errors, so the result and
  // the empty list are checked separately.
  std::vector<std::string> errors;
  auto data = GameDataSO::FromJson(*engine::json::Parse(text), errors);
  ASSERT_TRUE(data);
  EXPECT_TRUE(errors.empty());
  std::set<std::string> preloaded;
  // Sprites are gathered from every entry for the Game scene, not just the first, so the pictures
  // may be split over several entries.
  for (const SceneData& scene : data->SceneData) {
    if (scene.Scene != Enum::Scene::Game) continue;
    for (const auto& sprite : scene.Sprites) preloaded.insert(sprite.AssetPath);
  }
  for (const DollRecord& doll : load.Data->Dolls) {
    EXPECT_TRUE(preloaded.contains(doll.DollSprite)) << doll.DollSprite;
  }
}

// A small valid roster that each bad case below breaks in one place.
Value GoodRoster() {
  Value root = Value::object();
  root["FormatVersion"] = 1;
  root["NewDollPercents"] = Value::array({60, 50, 40, 30, 20, 10, 0});
  Value dolls = Value::array();
  // Ids equal array positions, so a case that edits Dolls[4] edits the doll with id 4. Seven dolls
  // also match the seven percents above; the reader refuses any other count of percents.
  for (int id = 0; id < 7; ++id) {
    Value doll = Value::object();
    doll["DollId"] = id;
    doll["Key"] = "Doll" + std::to_string(id);
    doll["DollName"] = "Doll/Doll" + std::to_string(id);
    doll["DollSprite"] = "Sprite/dolls/Doll" + std::to_string(id) + "/Whole";
    doll["EnterPos"] = Value::array({-13, 0, 0});
    // Two numbers on purpose: the defaults test expects the absent z to read as 0. The other two
    // positions give all three coordinates.
    doll["ActivePos"] = Value::array({0, 0});
    doll["ExitPos"] = Value::array({13, 0, 0});
    // Two parts call for two clues, one per entry. SlideDuration, Parts, Figure and the size
    // multiplier are left out so that the defaults test can see what the reader fills in.
    doll["DollPartOrder"] = Value::array({"Head", "LeftArm"});
    doll["Clues"] = Value::array({Value{{"ClueTexts", Value::array({"Clue/A/1", "Clue/A/2"})}},
                                  Value{{"ClueTexts", Value::array({"Clue/B/1"})}}});
    dolls.push_back(doll);
  }
  root["Dolls"] = dolls;
  return root;
}

TEST(DollsDataTest, AGoodRosterReadsWithItsDefaults) {
  auto load = DollsData::FromJson(GoodRoster(), FILE_LABEL);
  ASSERT_TRUE(load) << load.Error;
  const DollRecord& doll = load.Data->Dolls[3];
  EXPECT_EQ(doll.DollId, 3);
  EXPECT_FLOAT_EQ(doll.SlideDuration, 1.0f);
  EXPECT_FLOAT_EQ(doll.DollSpriteSizeMultiplier, 1.0f);
  EXPECT_EQ(doll.ActivePos.z, 0.0f);
  EXPECT_EQ(doll.EnterPos.x, -13.0f);
  ASSERT_EQ(doll.Clues.size(), 2u);
  EXPECT_EQ(doll.Clues[0], (std::vector<std::string>{"Clue/A/1", "Clue/A/2"}));
  EXPECT_TRUE(doll.Parts.is_null());
  // The path is recorded even though the doll gives no Parts. ReadDollParts takes it along with
  // the section, so that its errors can name the place in the file.
  EXPECT_EQ(doll.PartsPath, "Dolls[3].Parts");
  EXPECT_FALSE(doll.HasFigure);
  EXPECT_FALSE(load.Data->TutorialDoll);
}

// One way to spoil a roster. The function edits the roster it is handed in place, and the error is
// the whole message expected, not a part of it.
struct BadRoster {
  const char* name;
  std::function<void(Value&)> breakIt;
  const char* error;
};

TEST(DollsDataTest, ABadRosterIsRefusedWithOneMessageNamingFileFieldAndValue) {
  const BadRoster cases[] = {
      {"missing field", [](Value& r) { r["Dolls"][2].erase("DollId"); },
       "assets/data/Dolls.json: Dolls[2].DollId: missing"},
      {"wrong type", [](Value& r) { r["Dolls"][1]["DollId"] = "one"; },
       "assets/data/Dolls.json: Dolls[1].DollId: expected an integer from 0 to 6, found \"one\""},
      {"id out of range", [](Value& r) { r["Dolls"][6]["DollId"] = 9; },
       "assets/data/Dolls.json: Dolls[6].DollId: out of range: expected an integer from 0 to 6, "
       "found 9"},
      {"repeated id", [](Value& r) { r["Dolls"][4]["DollId"] = 1; },
       "assets/data/Dolls.json: Dolls[4].DollId: the same id as an earlier doll, found 1"},
      {"repeated key", [](Value& r) { r["Dolls"][5]["Key"] = "Doll0"; },
       "assets/data/Dolls.json: Dolls[5].Key: the same key as an earlier doll, found \"Doll0\""},
      {"six dolls", [](Value& r) { r["Dolls"].erase(6); },
       "assets/data/Dolls.json: Dolls: expected at least 7 entries, found 6"},
      {"percent above 100", [](Value& r) { r["NewDollPercents"][3] = 140; },
       "assets/data/Dolls.json: NewDollPercents[3]: out of range: expected an integer from 0 to "
       "100, found 140"},
      {"negative percent", [](Value& r) { r["NewDollPercents"][0] = -5; },
       "assets/data/Dolls.json: NewDollPercents[0]: out of range: expected an integer from 0 to "
       "100, found -5"},
      {"fractional percent", [](Value& r) { r["NewDollPercents"][1] = 12.5; },
       "assets/data/Dolls.json: NewDollPercents[1]: expected an integer from 0 to 100, found 12.5"},
      {"percents short of the roster", [](Value& r) { r["NewDollPercents"].erase(6); },
       "assets/data/Dolls.json: NewDollPercents: expected exactly 7 entries, found 6"},
      {"percents missing", [](Value& r) { r.erase("NewDollPercents"); },
       "assets/data/Dolls.json: NewDollPercents: missing"},
      {"a clue short", [](Value& r) { r["Dolls"][0]["Clues"].erase(1); },
       "assets/data/Dolls.json: Dolls[0].Clues: expected one clue per entry of DollPartOrder (2), "
       "found 1"},
      {"an empty clue", [](Value& r) { r["Dolls"][0]["Clues"][1]["ClueTexts"] = Value::array(); },
       "assets/data/Dolls.json: Dolls[0].Clues[1].ClueTexts: expected at least 1 entries, found 0"},
      {"a clue text not a key", [](Value& r) { r["Dolls"][2]["Clues"][0]["ClueTexts"][1] = 7; },
       "assets/data/Dolls.json: Dolls[2].Clues[0].ClueTexts[1]: expected a non-empty text, "
       "found 7"},
      {"a position with one number", [](Value& r) { r["Dolls"][0]["ExitPos"] = Value::array({4}); },
       "assets/data/Dolls.json: Dolls[0].ExitPos: expected [x, y] or [x, y, z], found [4]"},
      {"a position far off", [](Value& r) { r["Dolls"][0]["EnterPos"][0] = -1300; },
       "assets/data/Dolls.json: Dolls[0].EnterPos: out of range: expected coordinates from -100 to "
       "100 world units, found [-1300,0,0]"},
      {"a slide that takes no time", [](Value& r) { r["Dolls"][3]["SlideDuration"] = 0; },
       "assets/data/Dolls.json: Dolls[3].SlideDuration: out of range: expected a number from "
       "0.05 to 30, found 0"},
      {"an order naming no part",
       [](Value& r) {
         // The order is checked against Parts only once a doll has them; the good roster has none
         // and still reads. Here Head, entry 0, is found among the parts and LeftArm, entry 1, is
         // not, so the message names DollPartOrder[1].
         r["Dolls"][1]["Parts"] = Value::array({Value{{"Name", "Torso"}}, Value{{"Name", "Head"}}});
       },
       "assets/data/Dolls.json: Dolls[1].DollPartOrder[1]: names no part of Dolls[1].Parts, found "
       "\"LeftArm\""},
      {"a newer format", [](Value& r) { r["FormatVersion"] = 2; },
       "assets/data/Dolls.json: FormatVersion: expected a format version from 1 to 1 (this build "
       "reads), found 2"},
      {"not an object", [](Value& r) { r = Value::array({1}); },
       "assets/data/Dolls.json: expected a JSON object at the top, found [1]"},
      {"a tutorial doll that is text", [](Value& r) { r["TutorialDoll"] = "AlteredMimic"; },
       "assets/data/Dolls.json: TutorialDoll: expected an object, found \"AlteredMimic\""},
      {"a figure upside down",
       [](Value& r) {
         // High lies right of Low (100 against -100) but below it (-300 against 300), so only the
         // vertical half of the rule is broken.
         r["Dolls"][2]["Figure"] =
             Value{{"Low", Value::array({-100, 300})}, {"High", Value::array({100, -300})}};
       },
       "assets/data/Dolls.json: Dolls[2].Figure.High: expected to lie right of and above Low"},
      {"a figure without its top",
       [](Value& r) {
         r["Dolls"][4]["Figure"] = Value{{"Low", Value::array({-100, -300})}};
       },
       "assets/data/Dolls.json: Dolls[4].Figure.High: missing"},
  };
  for (const BadRoster& c : cases) {
    // Each case starts from a new roster, so one break cannot hide or add to another.
    Value roster = GoodRoster();
    c.breakIt(roster);
    auto load = DollsData::FromJson(roster, FILE_LABEL);
    EXPECT_FALSE(load.Data) << c.name;
    // Full equality also proves that one message comes out: a second complaint added to the text
    // would fail the case.
    EXPECT_EQ(load.Error, c.error) << c.name;
  }
}

// Gives LoadDollsData a scratch assets root with an empty data folder, so Dolls.json is missing
// until a test writes it.
class DollsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(_root / "data");
    std::filesystem::copy_file(std::string(GRIMSEW_SOURCE_DIR) + "/assets/resources.json",
                               _root / "resources.json");
    engine::Resources::SetAssetsRoot(_root);
  }
  // The assets root is global, so the scratch folder is dropped here to keep later tests from
  // reading out of it.
  void TearDown() override { engine::Resources::SetAssetsRoot({}); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next load. Writing the same name again replaces the old content.
    std::ofstream(_root / "data" / name) << text;
  }
  testing_support::TempDir _root{"dolls"};
};

TEST_F(DollsFileTest, AMissingOrBrokenFileIsNamedInItsError) {
  auto missing = LoadDollsData();
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing.Error.starts_with("assets/data/Dolls.json: ")) << missing.Error;

  // Cut off inside the Dolls array, so the file opens but does not parse. Only the start of the
  // message is checked, which leaves the parser's own wording free.
  Write("Dolls.json", R"({"FormatVersion": 1, "Dolls": [)");
  auto broken = LoadDollsData();
  EXPECT_FALSE(broken);
  EXPECT_TRUE(broken.Error.starts_with("assets/data/Dolls.json: ")) << broken.Error;

  Write("Dolls.json", engine::json::Dump(GoodRoster()));
  // The third load runs in the same process as the two failures, so it also shows that a failed
  // load is not remembered.
  auto good = LoadDollsData();
  EXPECT_TRUE(good) << good.Error;
}

}  // namespace
}  // namespace Velmo
