// The shipped game on a copy of its content with one file broken: the
// start-up stops on the content error screen, which names the file, the
// field and the value, instead of a black screen or a game that waits for
// an animation event that never comes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

class ContentRefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    _work = fs::temp_directory_path() / ("grimsew-content-" + std::to_string(::getpid()));
    fs::remove_all(_work);
    fs::create_directories(_work);
  }
  void TearDown() override { fs::remove_all(_work); }

  /// A fresh copy of the content with the first match of `pattern` in
  /// `file` replaced (or the file removed when `with` is null).
  fs::path Spoilt(const std::string& file, const std::string& pattern, const char* with) {
    const fs::path root = _work / "assets";
    fs::remove_all(root);
    fs::copy(fs::path(GRIMSEW_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
    const fs::path path = root / file;
    if (!with) {
      fs::remove(path);
      return root;
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string edited = std::regex_replace(text, std::regex(pattern), with,
                                                  std::regex_constants::format_first_only);
    EXPECT_NE(edited, text) << pattern << " is not in " << file;
    std::ofstream(path) << edited;
    return root;
  }

  /// Runs the game headless on `root` with an input script that waits for
  /// the error screen; the exit status and everything logged at error level.
  int Run(const fs::path& root, std::string& log) {
    const fs::path script = _work / "wait.txt";
    std::ofstream(script) << "wait until contenterror != \"\" within 900\nquit\n";
    const fs::path out = _work / "log.txt";
    const std::string cmd = std::string(GRIMSEW_BINARY) + " --headless --frames 1200 --data-dir " +
                            (_work / "data").string() + " --set assets.dir=" + root.string() +
                            " --input-script " + script.string() + " --log-level error >" +
                            out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    log.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path _work;
};

TEST_F(ContentRefusalTest, ABrokenStartUpFileStopsOnTheErrorScreenNamingIt) {
  struct Case {
    const char* file;
    const char* pattern;
    const char* with;  // null: the file is removed
    const char* error;
  };
  const Case cases[] = {
      {"resources.json", R"("Data": "data")", R"("Data": 5)",
       "assets/resources.json: folders.Data: expected a relative directory, found 5"},
      {"resources.json", R"(\{)", "[", "assets/resources.json: not JSON"},
      {"resources.json", "", nullptr, "assets/resources.json: missing"},
      {"data/GameDataSO.json", R"("Sounds": \["MainBGM"\])", R"("Sounds": ["MainBGMX"])",
       "assets/data/GameDataSO.json: AudioTypeData[0].Sounds[0]: unknown sound \"MainBGMX\""},
      {"data/GameDataSO.json", R"("FormatVersion": 1)", R"("FormatVersion": "1")",
       "assets/data/GameDataSO.json: FormatVersion: expected an integer, found \"1\""},
      {"data/GameDataSO.json", R"("Scene": "Game")", R"("Scene": "Splash")",
       "assets/data/GameDataSO.json: SceneData: no entry for the scene \"Game\""},
      {"anim/popup/PopupOpen.json", R"("length": 0.32)", R"("length": "long")",
       "assets/anim/popup/PopupOpen.json: \"length\" must be a duration of 0 or more seconds, "
       "found \"long\""},
      {"anim/popup/PopupClose.json", R"("function": "Sync")", R"("function": "Sink")",
       "assets/anim/popup/PopupClose.json: events: no \"Sync\", which the game waits for"},
      {"anim/popup/Popup.controller.json", R"("name": "Open")", R"("name": "Opened")",
       "assets/anim/popup/Popup.controller.json: "},
      {"anim/sewing/NeedleSuccess.json", R"("t": 0.14)", R"("t": -0.14)",
       "assets/anim/sewing/NeedleSuccess.json: curve 0 key 1: \"t\" must be a time of 0 or more, "
       "found -0.14"},
      {"anim/sewing/NeedleSuccess.json", "CorrectAnimDone", "CorrectAnimDon",
       "assets/anim/sewing/NeedleSuccess.json: events: no \"CorrectAnimDone\""},
      {"anim/game/SuccessEffect.json", "", nullptr,
       "assets/anim/game/SuccessEffect.json: could not be opened"},
      {"anim/game/FailEffect.json", R"("time": 1.5)", R"("time": 15)",
       "assets/anim/game/FailEffect.json: event 1: \"time\" lies after the clip's end, found 15"},
      {"anim/startup/LoadingFadeIn.json", R"("version": 1)", R"("version": 2)",
       "assets/anim/startup/LoadingFadeIn.json: unsupported version 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string log;
    EXPECT_EQ(Run(Spoilt(c.file, c.pattern, c.with), log), 0) << "no error screen:\n" << log;
    EXPECT_NE(log.find(std::string("The game is not started: ") + c.error), std::string::npos)
        << log;
  }
}

TEST_F(ContentRefusalTest, TheShippedContentStartsWithoutTheErrorScreen) {
  std::string log;
  EXPECT_EQ(Run(fs::path(GRIMSEW_SOURCE_DIR) / "assets", log), 3) << log;
  EXPECT_EQ(log.find("The game is not started"), std::string::npos) << log;
}

}  // namespace
