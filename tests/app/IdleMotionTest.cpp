// A screen the player is looking at while deciding is never still: the real
// game, driven by the same seed and input script, draws the main menu, a
// doll waiting on the table and the rainy story page twice, the second
// picture a second and a half after the first, and the two must differ
// (the lamp, its light, the dust, the dolls' breath and eyes, the rain).
// Everything else about the run is the same, so only the idle motion can
// tell the pictures apart.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* SIZE = "960x540";
constexpr auto RUN_LIMIT = std::chrono::minutes(6);
// A pixel has moved when a channel changes by more than the rounding of a
// blend; the pictures must have at least this many such pixels.
constexpr int CHANNEL_TOLERANCE = 6;
constexpr long FEWEST_MOVED = 40;
// A second and a half at 60 frames a second.
constexpr int APART = 90;

fs::path Dir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("grimsew-idle-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game to its end, its output in `log`; the exit status, or -1
// when it was killed or had to be.
int Run(std::vector<std::string> args, const fs::path& log) {
  args.insert(args.begin(), GRIMSEW_BINARY);
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
      dup2(fileno(out), STDOUT_FILENO);
      dup2(fileno(out), STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + RUN_LIMIT;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Offline(const fs::path& data) {
  return {"--headless",
          "--seed",
          "1",
          "--data-dir",
          data.string(),
          "--set",
          "net.connectivity_check_url=http://127.0.0.1:9"};
}

struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const fs::path& path) {
    if (SDL_Surface* png = IMG_Load(path.c_str())) {
      surface = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(png);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  const uint8_t* at(int x, int y) const {
    return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
  }
};

struct Screen {
  const char* name;
  /// Start from a returning player's data (else an empty directory).
  bool returning;
  /// Brings the screen up and lets it settle; the test waits on from here.
  const char* script;
};

// The screen drawn `extra` frames after the script's end.
fs::path Draw(const Screen& screen, int extra, const fs::path& dir, const fs::path& returning) {
  const std::string tag = std::string(screen.name) + "-" + std::to_string(extra);
  const fs::path data = dir / ("data-" + tag);
  fs::remove_all(data);
  if (screen.returning)
    fs::copy(returning, data, fs::copy_options::recursive);
  else
    fs::create_directories(data);
  const fs::path script = dir / (tag + ".txt");
  std::ofstream(script) << screen.script << "wait " << (1 + extra) << "\nquit\n";
  const fs::path picture = dir / (tag + ".png");
  auto args = Offline(data);
  args.insert(args.end(), {"--frames", "20000", "--input-script", script.string(), "--screenshot",
                           picture.string(), "--set", std::string("app.screenshot_size=") + SIZE});
  const fs::path log = dir / (tag + ".log");
  const int status = Run(args, log);
  const std::string text = ReadText(log);
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(text.find("Input script failed"), std::string::npos) << text;
  return fs::exists(picture) ? picture : fs::path();
}

void ExpectMotion(const Screen& screen) {
  const fs::path dir = Dir(screen.name);
  const fs::path returning = dir / "returning";
  if (screen.returning) {
    // The scripted player through the opening story, the tutorial and one
    // doll: the game then opens on the main menu.
    auto args = Offline(returning);
    fs::create_directories(returning);
    args.insert(args.end(), {"--autoplay", "--autoplay-goal", "1", "--frames", "20000"});
    const fs::path log = dir / "setup.log";
    ASSERT_EQ(Run(args, log), 0) << ReadText(log);
  }
  const fs::path before = Draw(screen, 0, dir, returning);
  const fs::path after = Draw(screen, APART, dir, returning);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  const Picture a(before), b(after);
  ASSERT_TRUE(a.surface && b.surface);
  ASSERT_EQ(a.surface->w, b.surface->w);
  ASSERT_EQ(a.surface->h, b.surface->h);
  long moved = 0;
  for (int y = 0; y < a.surface->h; ++y)
    for (int x = 0; x < a.surface->w; ++x) {
      const uint8_t *p = a.at(x, y), *q = b.at(x, y);
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs |= std::abs(p[c] - q[c]) > CHANNEL_TOLERANCE;
      moved += differs;
    }
  std::printf("%s: %ld pixels moved in %d frames\n", screen.name, moved, APART);
  EXPECT_GE(moved, FEWEST_MOVED) << "pictures in " << dir;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(IdleMotionTest, TheMainMenu) {
  ExpectMotion({"menu", true, R"(
wait until scene == true within 1800
wait until screen == MainMenu within 1800
wait until shown == 0
wait 300
)"});
}

// The doll has slid in and waits for a pick; the clue has been closed and
// nothing is touched. (The loading screen lifts a while after the menu is
// the screen.)
TEST(IdleMotionTest, ADollWaitingOnTheTable) {
  ExpectMotion({"table", true, R"(
wait until scene == true within 1800
wait until screen == MainMenu within 1800
wait until shown == 0
wait 300
tap @PlayButton
wait until popups == PopupClue within 600
wait 40
tap @CloseButton
wait until shown == 0 within 300
wait until ontable == true within 600
wait 60
)"});
}

// A first start: past the data question to the opening story's first page,
// the rainy night.
TEST(IdleMotionTest, TheRainyStoryPage) {
  ExpectMotion({"story", false, R"(
wait until popupcount >= 1 within 1800
wait 60
tap @NoButton
wait until story == PopupOpeningStory:1 within 1800
wait 240
)"});
}

}  // namespace
