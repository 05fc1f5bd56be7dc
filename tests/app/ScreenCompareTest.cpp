// Six screens of the real game drawn by SDL's software renderer and by its
// OpenGL ES 2 renderer (the one phones and televisions use; here EGL on
// Mesa's software GL through SDL's offscreen driver) must show the same
// picture: at most 2 % of sampled pixels may differ noticeably. Each screen
// is reached the same way on both, by the same seed and input script.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
// A sample differs when a channel is further apart than this; smoothing of
// edges and rounding of blends stay within it.
constexpr int CHANNEL_TOLERANCE = 40;
constexpr double MOST_DIFFERING = 0.02;
constexpr int SAMPLE_STEP = 3;

fs::path Dir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("grimsew-screens-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game to its end; its output goes to `log`. The exit status, or
// -1 when it was killed or had to be.
int Run(std::vector<std::string> args, const fs::path& log) {
  args.insert(args.begin(), GRIMSEW_BINARY);
  const bool gpu = std::find(args.begin(), args.end(), "render.driver=opengles2") != args.end();
  const pid_t pid = fork();
  if (pid == 0) {
    // Mesa's GL driver is unloaded before the leak check runs, and what it
    // keeps for the process's life can no longer be told from ours; the
    // software renderer's run checks our leaks.
    if (gpu) {
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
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

// A returning player's data: the scripted player through the opening story,
// the tutorial and one doll.
void MakeReturningPlayer(const fs::path& data) {
  auto args = Offline(data);
  args.insert(args.end(), {"--autoplay", "--autoplay-goal", "1", "--frames", "20000"});
  const fs::path log = data.parent_path() / "setup.log";
  ASSERT_EQ(Run(args, log), 0) << ReadText(log);
}

struct Screen {
  const char* name;
  /// Start from a returning player's data (else an empty directory).
  bool returning;
  /// Let the scripted player play meanwhile, with this chance of mistakes.
  bool autoplay;
  const char* mistakes;
  const char* script;
};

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

// Draws `screen` on `renderer`; the picture's path, empty on failure.
fs::path Draw(const Screen& screen, const std::string& renderer, const fs::path& dir,
              const fs::path& returning) {
  const fs::path data = dir / ("data-" + renderer);
  fs::remove_all(data);
  if (screen.returning)
    fs::copy(returning, data, fs::copy_options::recursive);
  else
    fs::create_directories(data);
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << screen.script;
  const fs::path picture = dir / (std::string(screen.name) + "-" + renderer + ".png");
  auto args = Offline(data);
  args.insert(args.end(), {"--frames", "20000", "--input-script", script.string(), "--screenshot",
                           picture.string(), "--set", std::string("app.screenshot_size=") + SIZE,
                           "--set", "render.driver=" + renderer});
  if (screen.autoplay)
    args.insert(args.end(), {"--autoplay", "--autoplay-mistakes", screen.mistakes});
  const fs::path log = dir / (std::string(screen.name) + "-" + renderer + ".log");
  const int status = Run(args, log);
  const std::string text = ReadText(log);
  // The scripted player, stopped by the script's quit, says it fell short (1).
  EXPECT_TRUE(status == 0 || (screen.autoplay && status == 1)) << status << "\n" << text;
  EXPECT_EQ(text.find("Input script failed"), std::string::npos) << text;
  EXPECT_NE(text.find("Renderer: " + renderer), std::string::npos)
      << "not drawn by the " << renderer << " renderer:\n"
      << text;
  return fs::exists(picture) ? picture : fs::path();
}

void Compare(const Screen& screen) {
  const fs::path dir = Dir(screen.name);
  const fs::path returning = dir / "returning";
  if (screen.returning) {
    fs::remove_all(returning);
    MakeReturningPlayer(returning);
    if (::testing::Test::HasFatalFailure()) return;
  }
  const fs::path soft = Draw(screen, "software", dir, returning);
  const fs::path gpu = Draw(screen, "opengles2", dir, returning);
  ASSERT_FALSE(soft.empty());
  ASSERT_FALSE(gpu.empty());
  const Picture a(soft), b(gpu);
  ASSERT_TRUE(a.surface && b.surface);
  ASSERT_EQ(a.surface->w, b.surface->w);
  ASSERT_EQ(a.surface->h, b.surface->h);
  long samples = 0, differing = 0, lit = 0;
  for (int y = 0; y < a.surface->h; y += SAMPLE_STEP)
    for (int x = 0; x < a.surface->w; x += SAMPLE_STEP) {
      const uint8_t *p = a.at(x, y), *q = b.at(x, y);
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs |= std::abs(p[c] - q[c]) > CHANNEL_TOLERANCE;
      differing += differs;
      lit += p[0] + p[1] + p[2] > 60;
      ++samples;
    }
  const double share = static_cast<double>(differing) / static_cast<double>(samples);
  std::printf("%s: %.2f %% of %ld samples differ\n", screen.name, share * 100.0, samples);
  // A black frame on both would match trivially.
  EXPECT_GT(lit, samples / 10) << "the screen is nearly empty";
  EXPECT_LE(share, MOST_DIFFERING) << "pictures in " << dir;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The main menu settles in the returning player's game after the loading
// screen has gone.
constexpr const char* AT_THE_MENU = R"(
wait until scene == true within 1800
wait until screen == MainMenu within 1800
wait until shown == 0
wait 300
)";

TEST(ScreenCompareTest, MainMenu) {
  Compare({"menu", true, false, "0", (std::string(AT_THE_MENU) + "wait 30\nquit\n").c_str()});
}

TEST(ScreenCompareTest, Gallery) {
  Compare({"gallery", true, false, "0",
           (std::string(AT_THE_MENU) +
            "tap @GalleryButton\nwait until screen == Gallery\nwait 90\nquit\n")
               .c_str()});
}

TEST(ScreenCompareTest, Options) {
  Compare({"options", true, false, "0",
           (std::string(AT_THE_MENU) +
            "tap @OptionButton\nwait until screen == Option\nwait 90\nquit\n")
               .c_str()});
}

TEST(ScreenCompareTest, TableWithAPartBeingSewn) {
  Compare({"table", true, true, "0",
           "wait until ontable == true within 3000\nwait until lines >= 1 within 3000\nwait "
           "20\nquit\n"});
}

TEST(ScreenCompareTest, GameOverPopup) {
  Compare({"gameover", true, true, "0.9",
           "wait until popups == PopupGameOver within 12000\nwait 25\nquit\n"});
}

TEST(ScreenCompareTest, StoryPage) {
  Compare({"story", false, true, "0",
           "wait until story == PopupOpeningStory:2 within 6000\nwait 150\nquit\n"});
}

}  // namespace
