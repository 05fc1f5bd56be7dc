/*
 * Pins how a GameState is turned into text for scripts: how values are written, and that the name
 * list, the lookup by name, the description and the printed field list agree. The states are
 * filled in by hand, so no game is started. One test also reads the README from the source tree,
 * so a change to the printed list has to be made there as well.
 */
#include "app/driver/GameStateView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace app {
namespace {

TEST(GameStateViewTest, EachNameReadsItsFieldAsScriptsCompareIt) {
  GameState s;
  s.GameSceneLoaded = true;
  s.Screen = "MainGame";
  s.Popups = {"PopupPause", "PopupQuit"};
  s.TimeScale = 0.5f;
  s.GameTime = 12;
  s.DollId = 3;
  // Floats come out in two forms: 1.25 reads as 1.250, with three decimals, but the whole number
  // -2 reads as plain -2.
  s.NeedlePosition = {1.25f, -2};
  s.AcceptedPoints = {0, 2};
  s.ObtainedDolls = {4, 1};
  s.EndingShown = true;
  s.ContentError = "Data/Dolls: Parts";
  s.LoadingShown = true;
  struct Case {
    const char* name;
    const char* value;
  };
  // Lists are joined by commas in stored order, so {4, 1} stays 4,1. Fields left unset above show
  // their defaults: due reads -1 and offered reads as empty text.
  const Case cases[] = {
      {"scene", "true"},
      {"screen", "MainGame"},
      {"popups", "PopupPause,PopupQuit"},
      {"popupcount", "2"},
      {"timescale", "0.500"},
      {"gametime", "12"},
      {"doll", "3"},
      {"needle.x", "1.250"},
      {"needle.y", "-2"},
      {"due", "-1"},
      {"accepted", "0,2"},
      {"offered", ""},
      {"obtained", "4,1"},
      {"endingshown", "true"},
      {"ending", "false"},
      {"contenterror", "Data/Dolls: Parts"},
      {"loading", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = StateValue(s, c.name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
  }
  // An unknown name gives no value at all, unlike offered above, which is known and merely empty.
  EXPECT_FALSE(StateValue(s, "bogus").has_value());
  EXPECT_FALSE(StateValue(s, "").has_value());
}

TEST(GameStateViewTest, NamesValuesAndTheDescriptionComeFromOneList) {
  const auto& names = StateValueNames();
  // The loop below uses one index for both lists, so a difference in length must stop the test
  // here.
  ASSERT_EQ(names.size(), StateFields().size());
  std::set<std::string> seen;
  const GameState empty;
  const std::string described = Describe(empty);
  const std::string text = StateFieldsText();
  for (size_t i = 0; i < names.size(); ++i) {
    const StateField& field = StateFields()[i];
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(names[i], field.Name);
    EXPECT_TRUE(seen.insert(names[i]).second) << "named twice";
    EXPECT_FALSE(field.Description.empty());
    EXPECT_EQ(StateValue(empty, names[i]), field.Value(empty));
    EXPECT_NE(described.find("\"" + names[i] + "\":"), std::string::npos);
    // The trailing space keeps endingshown from standing in for ending.
    EXPECT_NE(text.find(names[i] + " "), std::string::npos);
  }
  // What scripts and the scripted player have always read.
  for (const char* name : {"screen", "popups", "paused", "gameover", "input", "doll", "wanted",
                           "sewing", "under", "accepted", "sewready", "offered", "attached",
                           "story", "tutorial", "selected", "wound", "contenterror"})
    EXPECT_TRUE(seen.count(name)) << name;
}

// The README shows the list `grimsew --state-fields` prints, as an indented
// block; a field added to the view without it fails here.
TEST(GameStateViewTest, TheReadmeListsTheFieldsAsTheGamePrintsThem) {
  std::ifstream in(std::string(GRIMSEW_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md";
  std::stringstream readme;
  readme << in.rdbuf();
  std::string block;
  std::istringstream lines(StateFieldsText());
  for (std::string line; std::getline(lines, line);) block += "      " + line + "\n";
  // The block is searched for as one piece, so order and spacing count too.
  EXPECT_NE(readme.str().find(block), std::string::npos)
      << "README.md should hold the output of grimsew --state-fields, indented six spaces:\n"
      << block;
}

}  // namespace
}  // namespace app
