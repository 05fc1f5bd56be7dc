/*
 * Tests how a setting's value is chosen from its layers: default, file, environment and command
 * line, in rising priority. The settings object is shared by the whole process, so the fixture
 * clears overrides before and after each test and defines its own keys. Files are written to a
 * temporary folder that is removed afterwards.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class SettingsTest : public testing::Test {
 protected:
  engine::Settings& s = engine::Settings::Get();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "grimsew-settings-test";
  void SetUp() override {
    s.ResetOverrides();
    std::filesystem::create_directories(dir);
    s.Define("test.layer", "default", "a layered value");
    // The last argument marks the value as secret, which keeps it out of Describe.
    s.Define("test.secret", "hunter2", "a password", true);
    s.Define("test.number", "3", "a number");
  }
  void TearDown() override {
    s.ResetOverrides();
    unsetenv("GRIMSEW_TEST_LAYER");
    std::filesystem::remove_all(dir);
  }
};

TEST_F(SettingsTest, LaterLayersWinWhateverTheLoadOrder) {
  EXPECT_EQ(s.GetString("test.layer"), "default");
  // Loaded in reverse priority, command line first and file last, so a rule of "last write wins"
  // would fail here.
  s.SetFromArgument("test.layer=cli");
  setenv("GRIMSEW_TEST_LAYER", "env", 1);
  s.LoadEnvironment();
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadFile opens it.
  std::ofstream(dir / "s.json") << R"({"test.layer": "file", "test.number": 5})";
  ASSERT_TRUE(s.LoadFile((dir / "s.json").string()));
  EXPECT_EQ(s.GetString("test.layer"), "cli");
  EXPECT_EQ(s.SourceOf("test.layer"), engine::Settings::Source::CommandLine);
  // Only the file sets this key, so its 5 replaces the default of 3.
  EXPECT_EQ(s.GetInt("test.number"), 5);
}

TEST_F(SettingsTest, KeysDefinedAfterTheEnvironmentWasReadStillSeeIt) {
  setenv("GRIMSEW_TEST_LATE", "from env", 1);
  s.LoadEnvironment();
  s.Define("test.late", "default", "defined by a module used later");
  EXPECT_EQ(s.GetString("test.late"), "from env");
  // TearDown clears just the layer variable, so this one has to be removed here.
  unsetenv("GRIMSEW_TEST_LATE");
}

TEST_F(SettingsTest, MalformedFileIsIgnoredAndMissingFileIsFine) {
  std::ofstream(dir / "bad.json") << "{not json";
  EXPECT_FALSE(s.LoadFile((dir / "bad.json").string()));
  // A missing file counts as success because settings files are optional; only one that cannot be
  // parsed returns false.
  EXPECT_TRUE(s.LoadFile((dir / "absent.json").string()));
  EXPECT_EQ(s.GetString("test.layer"), "default");
}

TEST_F(SettingsTest, TypedReadsFallBackOnMalformedValues) {
  s.Set("test.number", "12abc");
  // Trailing characters spoil the whole number: the fallback -1 is returned, not the leading 12.
  EXPECT_EQ(s.GetInt("test.number", -1), -1);
  s.Set("test.number", "yes");
  EXPECT_TRUE(s.GetBool("test.number"));
  EXPECT_EQ(s.GetInt("test.unknown", 9), 9);
}

TEST_F(SettingsTest, DescribeNeverShowsSecrets) {
  for (const auto& line : s.Describe()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
  // Dots become underscores, letters are upper-cased and a prefix is added.
  EXPECT_EQ(engine::Settings::EnvironmentName("net.game_manager_url"),
            "GRIMSEW_NET_GAME_MANAGER_URL");
}

}  // namespace
