/*
 * Checks the idle motion data from two sides: the shipped file has to load and agree with the doll
 * list and the dolls' own layouts, and copies of it with one value spoiled have to be refused with
 * a message that names the field. The first test goes through Load and then compares the result
 * with other asset files; the second edits a parsed tree and hands it to FromJson. Asset paths are
 * relative, so the tests need a working directory that contains assets.
 */
#include "engine/json/Json.h"
#include "game/data/IdleMotionData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Velmo {
namespace {

// A file that cannot be opened gives an empty string and no error here, so callers check the
// result of parsing the text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(IdleMotionDataTest, TheShippedFileReadsAndItsDollsEyesSitOnTheirArt) {
  auto data = IdleMotionData::Load();
  // Stops the test on failure, because the next line dereferences the loaded data.
  ASSERT_TRUE(data) << data.Error;
  const IdleMotionData& d = *data.Data;
  for (const char* screen : {"MainMenu", "MainGame"}) {
    const IdleMotionData::Room* room = d.FindRoom(screen);
    ASSERT_NE(room, nullptr) << screen;
    EXPECT_FALSE(room->Eyes.empty()) << screen;
    // Eyes come in pairs: the two of a doll blink together.
    EXPECT_EQ(room->Eyes.size() % 2, 0u) << screen;
  }
  // A slow breath of a per cent or two, a lamp that never flashes.
  EXPECT_GE(d.Breathing.Scale, 0.01f);
  EXPECT_LE(d.Breathing.Scale, 0.02f);
  EXPECT_LT(d.Lamplight.FlickerHz[0], 3.0f);
  EXPECT_LT(d.Lamplight.FlickerHz[1], 3.0f);
  EXPECT_NE(d.FindRainPage("Sprite/stories/Opening1"), nullptr);
  // Every doll named exists, its canvas is its layout's, and the part that
  // carries its eyes is one of its parts.
  auto dolls = engine::json::Parse(ReadText("assets/data/Dolls.json"));
  ASSERT_TRUE(dolls);
  // An empty list would let the loop below pass without checking a single doll.
  ASSERT_FALSE(d.Dolls.empty());
  for (const IdleMotionData::DollEyes& eyes : d.Dolls) {
    SCOPED_TRACE(eyes.Doll);
    auto layout =
        engine::json::Parse(ReadText("assets/sprites/dolls/" + eyes.Doll + "/layout.json"));
    ASSERT_TRUE(layout);
    // Compared exactly, with no tolerance: size[0] is the width and size[1] the height.
    EXPECT_EQ((*layout)["size"][0].get<double>(), eyes.Canvas.x);
    EXPECT_EQ((*layout)["size"][1].get<double>(), eyes.Canvas.y);
    const engine::json::Value* record = nullptr;
    // Tutorial has its record under a key of its own instead of in the Dolls array. The pointer
    // refers into the parsed tree, which outlives the loop.
    if (eyes.Doll == "Tutorial") record = &(*dolls)["TutorialDoll"];
    for (const auto& doll : (*dolls)["Dolls"])
      if (doll["Key"].get<std::string>() == eyes.Doll) record = &doll;
    ASSERT_NE(record, nullptr);
    bool found = false;
    for (const auto& part : (*record)["Parts"]) found |= part["Name"] == eyes.Part;
    EXPECT_TRUE(found) << eyes.Part;
    for (const engine::Vec2 eye : eyes.Eyes) {
      // Both bounds are strict: on a canvas 600 wide, x of 0 or 600 fails while 1 and 599 pass.
      EXPECT_GT(eye.x, 0);
      EXPECT_LT(eye.x, eyes.Canvas.x);
      EXPECT_GT(eye.y, 0);
      EXPECT_LT(eye.y, eyes.Canvas.y);
    }
  }
}

TEST(IdleMotionDataTest, ABadFileIsRefusedWithItsFieldAndValue) {
  struct Case {
    std::string name;
    // A JSON pointer, counted from zero: /Rooms/0/Eyes/1 is the second eye of the first room,
    // which the message writes as Rooms[0].Eyes[1].
    std::string pointer;
    // JSON text that is parsed before it is put in place, so a string carries its own escaped
    // quotes.
    std::string value;
    // Looked for anywhere in the error, so it may be just the start of the complaint, as with
    // RainPages[0].Picture.
    std::string message;
  };
  const std::vector<Case> cases{
      {"a flicker fast enough to flash", "/Lamp/FlickerHz/1", "3",
       "Lamp.FlickerHz[1]: expected a number from 0.05 to 2.9, found 3"},
      {"one flicker rate", "/Lamp/FlickerHz", "[1]",
       "Lamp.FlickerHz: expected [slow, fast] rates in changes a second, found [1]"},
      {"a doll that inflates", "/Breath/Scale", "0.2",
       "Breath.Scale: out of range: expected a number from 0 to 0.05, found 0.2"},
      {"no breath", "/Breath", "7", "Breath: expected an object, found 7"},
      {"blinks closer than their shortest gap", "/Blink/MaxGap", "1",
       "Blink.MaxGap: out of range: expected a number from 2 to 60, found 1"},
      {"a room of no screen", "/Rooms/0/Screen", "\"Attic\"",
       "Rooms[0].Screen: expected \"MainMenu\" or \"MainGame\", found \"Attic\""},
      {"the same screen twice", "/Rooms/1/Screen", "\"MainMenu\"",
       "Rooms[1].Screen: names a screen an earlier room already moves"},
      {"an eye of one number", "/Rooms/0/Eyes/1", "[3]",
       "Rooms[0].Eyes[1]: expected [x, y], found [3]"},
      {"a light of no size", "/Rooms/1/Light/2", "0",
       "Rooms[1].Light[2]: expected a number from 1 to 8000, found 0"},
      {"dust in three numbers", "/Rooms/0/Dust", "[1, 2, 3]",
       "Rooms[0].Dust: expected [x, y, width, height], found [1,2,3]"},
      {"a doll without its canvas", "/DollEyes/0/Canvas", "[0, 800]",
       "DollEyes[0].Canvas: expected a width and height above 0"},
      {"a doll without eyes", "/DollEyes/2/Eyes", "[]", "DollEyes[2].Eyes: expected an array"},
      {"rain on no picture", "/RainPages/0/Picture", "\"\"", "RainPages[0].Picture: "},
      {"too much dust", "/Dust/Count", "500",
       "Dust.Count: out of range: expected an integer from 0 to 64, found 500"},
  };
  const std::string text = ReadText("assets/data/IdleMotion.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for each case, so one spoiled value cannot carry over into the next.
    auto file = engine::json::Parse(text);
    ASSERT_TRUE(file);
    (*file)[engine::json::Value::json_pointer(c.pointer)] = *engine::json::Parse(c.value);
    auto read = IdleMotionData::FromJson(*file, "assets/data/IdleMotion.json");
    EXPECT_FALSE(read);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test for the file name.
    EXPECT_EQ(read.Error.rfind("assets/data/IdleMotion.json: ", 0), 0u) << read.Error;
    EXPECT_NE(read.Error.find(c.message), std::string::npos) << read.Error;
  }
  // And the file as shipped, through the same path, reads.
  auto file = engine::json::Parse(text);
  ASSERT_TRUE(file);
  // Shows that the refusals above come from the changed value and not from the rest of the file.
  EXPECT_TRUE(IdleMotionData::FromJson(*file, "assets/data/IdleMotion.json"));
}

}  // namespace
}  // namespace Velmo
