/*
 * Checks the command line from two sides: the built program is run through the shell for its exit
 * status and printed output, and the parser is called directly for the options it fills in. The
 * program runs use directories under the system's temporary path where they store data, and remove
 * them at the end.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int RunGame(const std::string& args) {
  // The shell splits the arguments at spaces, so one string can hold several flags with their
  // values.
  const std::string cmd = std::string(GRIMSEW_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // A run that did not exit normally gives -1, which matches no expected status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
  const char* args;
  int status;
};

TEST(CommandLineTest, ExitStatusOfTheProgram) {
  const auto dataDir = std::filesystem::temp_directory_path() / "grimsew-cli-test";
  const Case cases[] = {
      {"--headless --frames 600 --seed 1", 0},
      {"--help", 0},
      {"--state-fields", 0},
      {"--bogus", 2},
      {"--frames x", 2},
      {"--frames -3", 2},
      {"--seed abc", 2},
      {"--log-level loud", 2},
      {"--settings /nonexistent/settings.json", 2},
      {"--set novalue", 2},
      // Not a chance at all, though no comparison with the range says so.
      {"--autoplay --autoplay-mistakes nan", 2},
      {"--autoplay --autoplay-mistakes -nan", 2},
      {"--autoplay --autoplay-mistakes inf", 2},
      {"--autoplay --autoplay-mistakes 1.5", 2},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    // Only the first case meets both conditions; the others run exactly as listed.
    if (c.status == 0 && args.find("--headless") != std::string::npos)
      args += " --data-dir " + dataDir.string();
    EXPECT_EQ(RunGame(args), c.status) << c.args;
  }
  std::filesystem::remove_all(dataDir);
}

TEST(CommandLineTest, ParsesEveryFlag) {
  const char* argv[] = {"grimsew", "--headless", "--frames",   "12",     "--seed",
                        "9",       "--tv",       "--data-dir", "/tmp/x", "--log-level",
                        "debug",   "--set",      "a.b=c"};
  app::Options o;
  // An empty result means the arguments were accepted. The array has no closing null, so the
  // count, 13 with the program name, must match its length.
  EXPECT_FALSE(app::ParseCommandLine(13, const_cast<char**>(argv), o).has_value());
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_TRUE(o.tv);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.logLevel, "debug");
  // Stops here on a wrong size, as the next line would read past an empty list.
  ASSERT_EQ(o.overrides.size(), 1u);
  EXPECT_EQ(o.overrides[0], "a.b=c");
}

// The figures the start-up timing prints after a headless run. On a fresh
// data directory the run waits at the consent question, so it ends by
// itself and says the main menu was not reached; a stored answer reaches it.
TEST(CommandLineTest, TimingsArePrintedAfterTheRun) {
  const auto dataDir = std::filesystem::temp_directory_path() / "grimsew-timings-test";
  // A failed assertion below returns before the clean-up, so an earlier run may have left a stored
  // answer behind.
  std::filesystem::remove_all(dataDir);
  // Kept beside the data directory, not in it: the shell opens this file before the game starts,
  // when that directory has just been removed.
  const std::string out = (dataDir.parent_path() / "grimsew-timings-test.txt").string();
  const std::string cmd = std::string(GRIMSEW_BINARY) +
                          " --headless --timings --log-level off --data-dir " + dataDir.string() +
                          " >" + out + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::FILE* file = std::fopen(out.c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, file)) text += buffer;
  std::fclose(file);
  EXPECT_NE(text.find("Start-up timings"), std::string::npos) << text;
  EXPECT_NE(text.find("first frame drawn:"), std::string::npos) << text;
  EXPECT_NE(text.find("main menu: not reached"), std::string::npos) << text;
  std::filesystem::remove_all(dataDir);
  std::filesystem::remove(out);
}

TEST(CommandLineTest, TheTimingsFlagIsRead) {
  const char* argv[] = {"grimsew", "--headless", "--timings"};
  app::Options o;
  EXPECT_FALSE(app::ParseCommandLine(3, const_cast<char**>(argv), o).has_value());
  EXPECT_TRUE(o.timings);
}

}  // namespace
