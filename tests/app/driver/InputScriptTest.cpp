/*
 * Checks how script text becomes a list of steps and how bad input is turned down, without playing
 * any step. ParseInputScript takes the text and a name to quote in its messages; LoadInputScript
 * takes a path. Both give back a result that tests false on failure and put the reason in the
 * error string, whose wording is pinned here.
 */
#include "app/driver/InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace app::test {

TEST(InputScriptTest, ReadsEveryKindOfStep) {
  std::string error;
  auto script = ParseInputScript(R"(
    # a comment line
    at frame 5 press Enter   # trailing comment
    tap 960,540
    tap @PlayButton
    hold Up
    release Up
    wait 10
    wait until screen == MainGame within 90
    expect anger >= 20
    quit
  )",
                                 "s.txt", error);
  ASSERT_TRUE(script) << error;
  // Ten lines of text give nine steps: blank lines and the comment line leave nothing behind, so
  // index 0 is the press.
  ASSERT_EQ(script->steps.size(), 9u);
  EXPECT_EQ(script->steps[0].kind, ScriptStep::Kind::Press);
  EXPECT_EQ(*script->steps[0].atFrame, 5);
  // The script's word Enter stands for the engine's Return key.
  EXPECT_EQ(script->steps[0].key, engine::Key::Return);
  EXPECT_EQ(script->steps[1].kind, ScriptStep::Kind::Tap);
  EXPECT_EQ(script->steps[1].x, 960);
  EXPECT_EQ(script->steps[2].object, "PlayButton");
  EXPECT_EQ(script->steps[5].frames, 10);
  EXPECT_EQ(script->steps[6].field, "screen");
  EXPECT_EQ(script->steps[6].value, "MainGame");
  EXPECT_EQ(script->steps[6].within, 90);
  // The operator is kept as the text written in the script.
  EXPECT_EQ(script->steps[7].op, ">=");
  EXPECT_EQ(script->steps[8].kind, ScriptStep::Kind::Quit);
}

TEST(InputScriptTest, AFingerIsPutDownAndLiftedAsStepsOfTheirOwn) {
  std::string error;
  auto script = ParseInputScript(R"(
    finger down @SewButton
    wait 20
    finger up
    finger down 100,200
    at frame 90 finger up
    tap 5,5
  )",
                                 "s.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 6u);
  // Putting the finger down on a named object has its own kind, while a position gives FingerDown
  // with x and y, as step 3 shows.
  EXPECT_EQ(script->steps[0].kind, ScriptStep::Kind::FingerDownObject);
  EXPECT_EQ(script->steps[0].object, "SewButton");
  EXPECT_EQ(script->steps[2].kind, ScriptStep::Kind::FingerUp);
  EXPECT_EQ(script->steps[3].kind, ScriptStep::Kind::FingerDown);
  EXPECT_EQ(script->steps[3].x, 100);
  EXPECT_EQ(script->steps[3].y, 200);
  // Lifting the finger can be scheduled by frame like other actions. It also ends the second
  // touch, without which the tap on the next line would be refused.
  EXPECT_EQ(*script->steps[4].atFrame, 90);
  EXPECT_EQ(script->steps[5].kind, ScriptStep::Kind::Tap);
}

TEST(InputScriptTest, ABadLineIsRefusedWithItsLineAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"press Hyper", "s.txt:1: unknown key 'Hyper'"},
      {"\ntap 2000,10", "s.txt:2: tap position outside the 1920x1080 frame"},
      {"tap here", "s.txt:1: 'tap' takes X,Y"},
      {"wait until colour == red", "s.txt:1: unknown field 'colour'"},
      {"wait until anger ~ 3", "s.txt:1: unknown operator '~'"},
      {"at frame 0 press A", "s.txt:1: expected 'at frame N <action>' with N from 1"},
      {"at frame 9 press A\nat frame 3 press B", "s.txt:2: frame 3 comes before"},
      {"at frame 4 wait 3", "s.txt:1: 'at frame' schedules actions, not waits"},
      {"dance", "s.txt:1: unknown step 'dance'"},
      {"wait until anger > 3 within -1", "s.txt:1: 'within' needs a positive number"},
      // "nan" reads as a number; it is no place on the screen.
      {"tap nan,10", "s.txt:1: tap position outside the 1920x1080 frame"},
      {"tap 10,NAN", "s.txt:1: tap position outside the 1920x1080 frame"},
      // The runner adds waits to frame numbers; past the limit they would overflow.
      {"wait 2147483647", "s.txt:1: 'wait' takes a number of frames up to 10000000"},
      {"wait until anger > 3 within 10000001", "s.txt:1: 'within' needs a positive number"},
      {"at frame 10000001 press A", "s.txt:1: expected 'at frame N <action>' with N from 1"},
      // One pointer: what is put down is lifted before anything else lands.
      {"finger down 10,10\ntap 20,20", "s.txt:2: the finger put down on line 1 is still down"},
      {"finger down @SewButton\nwait 9\nfinger down 5,5",
       "s.txt:3: the finger put down on line 1 is still down"},
      {"finger up", "s.txt:1: 'finger up' with no finger down"},
      {"finger down 10,10\nfinger up\nfinger up", "s.txt:3: 'finger up' with no finger down"},
      {"finger down 10,1081", "s.txt:1: finger position outside the 1920x1080 frame"},
      {"finger down here", "s.txt:1: 'finger down' takes X,Y"},
      {"finger sideways", "s.txt:1: 'finger' takes 'down X,Y', 'down @ObjectName' or 'up'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.txt", error));
    // Only the start of the message is compared: rfind with position 0 matches nowhere else, so
    // the reader may add detail after the text given in the table.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

// The limit itself is allowed: 10000000 is read here, while 10000001 is refused in the table
// above. Even the largest wait added to the largest frame number gives 20000000, far below the int
// limit of 2147483647.
TEST(InputScriptTest, TheLongestWaitsAreRead) {
  std::string error;
  auto script = ParseInputScript(
      "at frame 10000000 press A\nwait 10000000\nwait until anger > 3 within 10000000\n", "s.txt",
      error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 3u);
  EXPECT_EQ(*script->steps[0].atFrame, MAX_SCRIPT_FRAMES);
  EXPECT_EQ(script->steps[1].frames, MAX_SCRIPT_FRAMES);
  EXPECT_EQ(script->steps[2].within, MAX_SCRIPT_FRAMES);
}

TEST(InputScriptTest, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadInputScript("/nonexistent/script.txt", error));
  // The message carries no line number, unlike those for bad lines, because no line was ever read.
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot be read");
}

// The script is read whole before the first frame: a pipe would hang the
// start and a device or a huge file would fill the memory.
TEST(InputScriptTest, OnlySmallRegularFilesAreRead) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("grimsew-script-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto fifo = dir / "fifo.txt";
  // Nobody opens this pipe for writing, so a reader that simply opened it would block and the test
  // would hang rather than fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto huge = dir / "huge.txt";
  // One byte over the limit, and nothing but a long comment, so size is the only ground for
  // refusing it. The temporary stream closes at the end of the statement, which puts the whole
  // file on disk before it is read.
  std::ofstream(huge) << std::string(MAX_INPUT_SCRIPT_BYTES + 1, '#');
  const std::pair<std::string, std::string> cases[] = {
      {fifo.string(), "is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {dir.string(), "is not a regular file"},
      {huge.string(), "is larger than 4194304 bytes"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(LoadInputScript(path, error));
    // The whole message must match, including the limit written out as 4194304, so changing
    // MAX_INPUT_SCRIPT_BYTES means changing the table too.
    EXPECT_EQ(error, path + ": " + why);
  }
  std::ofstream(dir / "fine.txt") << "wait 3\nquit\n";
  std::string error;
  // A small ordinary file in the same directory loads, which shows that the refusals above come
  // from the kind or size of the file and not from where it lies.
  EXPECT_TRUE(LoadInputScript((dir / "fine.txt").string(), error)) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace app::test
