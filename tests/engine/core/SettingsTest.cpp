/*
 * Checks how Settings ranks its layers (default, file, environment, command line), which files it
 * agrees to read and what typed reads do with bad values. The object is shared by the whole
 * process, so the fixture clears the overrides before and after each test and defines its keys
 * anew. Files go to a temporary folder that is removed at the end.
 */
#include "engine/core/Settings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    // The last argument marks the value as secret, which the Describe test relies on.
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
  // The layers are loaded from the highest rank to the lowest, so if the last write won, the
  // file's value would come out. The file alone sets test.number, which shows that it was applied.
  s.SetFromArgument("test.layer=cli");
  setenv("GRIMSEW_TEST_LAYER", "env", 1);
  s.LoadEnvironment();
  std::ofstream(dir / "s.json") << R"({"test.layer": "file", "test.number": 5})";
  ASSERT_TRUE(s.LoadFile((dir / "s.json").string()));
  EXPECT_EQ(s.GetString("test.layer"), "cli");
  EXPECT_EQ(s.SourceOf("test.layer"), engine::Settings::Source::CommandLine);
  EXPECT_EQ(s.GetInt("test.number"), 5);
}

TEST_F(SettingsTest, KeysDefinedAfterTheEnvironmentWasReadStillSeeIt) {
  setenv("GRIMSEW_TEST_LATE", "from env", 1);
  // The key is still unknown at this point, so Define has to look up the environment's value later
  // on.
  s.LoadEnvironment();
  s.Define("test.late", "default", "defined by a module used later");
  EXPECT_EQ(s.GetString("test.late"), "from env");
  // TearDown only removes the other variable, so this one is cleared here.
  unsetenv("GRIMSEW_TEST_LATE");
}

TEST_F(SettingsTest, MalformedFileIsIgnoredAndMissingFileIsFine) {
  std::ofstream(dir / "bad.json") << "{not json";
  EXPECT_FALSE(s.LoadFile((dir / "bad.json").string()));
  // A settings file is optional: its absence counts as success, unlike a file that cannot be
  // parsed.
  EXPECT_TRUE(s.LoadFile((dir / "absent.json").string()));
  EXPECT_EQ(s.GetString("test.layer"), "default");
}

// A settings file in the config directory is read at every start: a pipe
// there must not hang it, nor a device or a huge file fill the memory.
TEST_F(SettingsTest, OnlySmallRegularFilesAreRead) {
  const auto fifo = dir / "fifo.json";
  // Nobody writes to this pipe, so a plain blocking open would wait for ever and hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto huge = dir / "huge.json";
  {
    std::ofstream out(huge);
    // The value alone has the maximum size, so the key and quotes push the file over it. The text
    // is valid JSON, leaving size as the only ground for refusal. The enclosing block closes the
    // stream, so the file is complete before it is read.
    out << "{\"test.layer\": \"" << std::string(engine::Settings::MAX_FILE_BYTES, 'x') << "\"}";
  }
  for (const std::string& path :
       {fifo.string(), std::string("/dev/null"), dir.string(), huge.string()}) {
    SCOPED_TRACE(path);
    testing_support::LogCapture log;
    EXPECT_FALSE(s.LoadFile(path));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "it is ignored"), 1);
  }
  EXPECT_EQ(s.GetString("test.layer"), "default");
  // An ordinary file in the same folder still loads, so the refusals above came from the kind or
  // size of the file.
  std::ofstream(dir / "small.json") << R"({"test.layer": "file"})";
  EXPECT_TRUE(s.LoadFile((dir / "small.json").string()));
  EXPECT_EQ(s.GetString("test.layer"), "file");
}

TEST_F(SettingsTest, TypedReadsFallBackOnMalformedValues) {
  // Reading just the leading digits would give 12; the whole text has to be a number, or the
  // fallback is returned.
  s.Set("test.number", "12abc");
  EXPECT_EQ(s.GetInt("test.number", -1), -1);
  s.Set("test.number", "yes");
  EXPECT_TRUE(s.GetBool("test.number"));
  EXPECT_EQ(s.GetInt("test.unknown", 9), 9);
}

TEST_F(SettingsTest, DescribeNeverShowsSecrets) {
  // Searches for the secret's value, not its key, which may be listed.
  for (const auto& line : s.Describe()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
  EXPECT_EQ(engine::Settings::EnvironmentName("net.game_manager_url"),
            "GRIMSEW_NET_GAME_MANAGER_URL");
}

}  // namespace
