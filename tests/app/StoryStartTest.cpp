// The shipped game on a first start: the opening story opens under the
// loading screen, and its first page must not type itself out unseen, nor
// may a tap meant for one page skip or turn the next.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class StoryStartTest : public testing::Test {
 protected:
  void SetUp() override {
    _work = fs::temp_directory_path() / ("grimsew-story-" + std::to_string(::getpid()));
    fs::remove_all(_work);
    fs::create_directories(_work);
  }
  void TearDown() override { fs::remove_all(_work); }

  /// Runs the game headless on a fresh data directory with `script`; the
  /// exit status, and the log in `log`.
  int Run(const std::string& flags, const std::string& script, std::string& log) {
    const fs::path data = _work / "data";
    fs::remove_all(data);
    const fs::path file = _work / "script.txt";
    std::ofstream(file) << script;
    const fs::path out = _work / "log.txt";
    const std::string cmd = std::string(GRIMSEW_BINARY) + " --headless --seed 3 --frames 6000 " +
                            flags + " --data-dir " + data.string() +
                            " --set net.connectivity_check_url=http://127.0.0.1:9 --input-script " +
                            file.string() + " --log-level error >" + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    log.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path _work;
};

TEST_F(StoryStartTest, TheOpeningTypesOnceTheLoadingScreenIsGoneAndEarlyPressesAreIgnored) {
  struct Case {
    const char* name;
    const char* flags;
    const char* answer;  // the consent question (either answer will do)
    const char* next;    // one press of the story's next button
  };
  const Case cases[] = {
      {"touch", "", "tap @NoButton", "tap @NextButton"},
      {"remote", "--tv", "press OK", "press OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pages are 132 and 144 characters long; a page shown whole by an
    // early press would read so at once.
    const std::string script = std::string(R"(
      wait until popupcount > 0 within 1500
      wait 30
      )") + c.answer + R"(
      wait until story == PopupOpeningStory:1 within 1800
      # The story opens under the loading screen, untyped.
      expect loading == true
      expect typed == 0
      wait until loading == false within 1800
      expect typed <= 3
      # A press as the page comes into view is ignored...
      )" + c.next + R"(
      wait 3
      expect story == PopupOpeningStory:1
      expect typed < 60
      # ...a later one shows the page whole, the next turns it.
      wait 30
      )" + c.next + R"(
      wait 2
      expect typed >= 132
      wait 10
      )" + c.next + R"(
      wait until story == PopupOpeningStory:2 within 10
      # The new page has slid in but is still new: two quick presses do nothing.
      wait 40
      )" + c.next + R"(
      wait 3
      )" + c.next + R"(
      wait 3
      expect story == PopupOpeningStory:2
      expect typed < 100
      wait 30
      )" + c.next + R"(
      wait 2
      expect story == PopupOpeningStory:2
      expect typed >= 144
      quit
    )";
    std::string log;
    EXPECT_EQ(Run(c.flags, script, log), 0) << log;
  }
}

}  // namespace
