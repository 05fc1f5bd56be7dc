// The game drawn on a real screen for a whole playthrough to the ending, on
// SDL's software renderer and on its OpenGL ES 2 renderer (SDL's offscreen
// video driver; on a desktop without a GPU, EGL on Mesa's software GL), at a
// phone's 2340x1080 and a television's 3840x2160. For each it prints the peak
// resident memory (the kernel's account when the game ends), the peak bytes
// of textures made, the rasterizations of vector art and the time between
// presented frames (median, then p99 and worst as ratios to the median, from
// the first screen on), beside their targets.
//
// The figures are taken from outside by the preloaded probe (ScreenProbe),
// the same way for any build: GRIMSEW_PROGRAM names another build of the
// game, GRIMSEW_SCREEN_RUNS picks runs ("software@2340x1080 opengles2@3840x2160").

#include "support/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* FRAMES = "400000";
constexpr const char* SEED = "3";
// The splash's first frames (a window opening, the first art) are start-up,
// timed by the start-up benchmark; hitches count from here on.
constexpr size_t FIRST_SCREEN_FRAMES = 150;
constexpr double TARGET_P99 = 2.0;
constexpr double TARGET_WORST = 4.0;

// The GL driver's own code: Mesa's software GL compiles its shaders with
// LLVM, whose pages stay resident once touched. A phone's GPU driver has no
// such compiler in the game's memory, so the memory the game answers for is
// told apart from it.
const std::vector<std::string> GL_DRIVER_CODE = {"libLLVM", "_dri.so", "libgallium"};

struct Run {
  std::string renderer;
  int width = 0, height = 0;
};

double TargetRssMiB(const Run& run) {
  return run.width * run.height > 2340 * 1080 ? 360 : 200;
}

std::vector<Run> Runs() {
  const char* chosen = std::getenv("GRIMSEW_SCREEN_RUNS");
  const std::string text = chosen && *chosen ? chosen
                                             : "software@2340x1080 opengles2@2340x1080 "
                                               "software@3840x2160 opengles2@3840x2160";
  std::vector<Run> runs;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const size_t at = word.find('@');
    Run run;
    if (at == std::string::npos ||
        std::sscanf(word.c_str() + at + 1, "%dx%d", &run.width, &run.height) != 2) {
      std::printf("screen: '%s' is not RENDERER@WIDTHxHEIGHT; skipped\n", word.c_str());
      continue;
    }
    run.renderer = word.substr(0, at);
    runs.push_back(run);
  }
  return runs;
}

double Percentile(std::vector<long long> sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
  return static_cast<double>(sorted[i]);
}

int Measure(const std::string& program, const std::string& probe, const Run& run) {
  const auto made = bench_support::MakeRunDirectory("grimsew-screen-", "screen");
  if (!made) return 1;
  const std::filesystem::path dir = *made;
  const std::filesystem::path data = dir / "data", log = dir / "run.log",
                              figures = dir / "probe.txt";
  std::filesystem::create_directories(data);
  const std::string size = std::to_string(run.width) + "x" + std::to_string(run.height);
  std::vector<std::string> args = {program,        "--autoplay",
                                   "--seed",       SEED,
                                   "--frames",     FRAMES,
                                   "--data-dir",   data.string(),
                                   "--screenshot", (dir / "last.png").string(),
                                   "--set",        "app.screenshot_size=" + size,
                                   "--set",        "render.driver=" + run.renderer,
                                   "--set",        "net.connectivity_check_url=http://127.0.0.1:9",
                                   "--log-level",  "info"};
  std::printf("screen: %s on %s at %s\n", program.c_str(), run.renderer.c_str(), size.c_str());
  std::fflush(stdout);
  const bench_support::ChildRun child =
      bench_support::RunChild(args, log,
                              {{"SDL_VIDEODRIVER", "offscreen"},
                               // Builds without the render.driver setting read SDL's own variable.
                               {"SDL_RENDER_DRIVER", run.renderer},
                               {"SDL_AUDIODRIVER", "dummy"},
                               {"LD_PRELOAD", probe},
                               {"GRIMSEW_SCREEN_PROBE", figures.string()}},
                              GL_DRIVER_CODE);
  const int status = child.status;
  const double seconds = child.seconds;

  std::string summary, lastLine, budget;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("autoplay:", 0) == 0) summary = line;
      if (line.find("texture budget") != std::string::npos) budget = line;
      if (!line.empty()) lastLine = line;
    }
  }
  std::string totals;
  std::vector<long long> frames;
  {
    std::ifstream in(figures);
    std::getline(in, totals);
    for (long long ns; in >> ns;) frames.push_back(ns);
  }
  std::filesystem::remove_all(dir);
  if (!child.waited || WIFSIGNALED(status) || totals.empty()) {
    std::printf("screen: the game ended badly after %.1f s (status %d); last line: %s\n", seconds,
                status, lastLine.c_str());
    return 1;
  }
  long long presents = 0, peakBytes = 0, rasterizations = 0;
  std::sscanf(totals.c_str(), "probe: presents %lld, peak texture bytes %lld, rasterizations %lld",
              &presents, &peakBytes, &rasterizations);
  const size_t first = std::min(frames.size(), FIRST_SCREEN_FRAMES);
  // The last present is the screenshot's, which waits for every picture at
  // its own size: not a frame the player sees the game take.
  const size_t last = frames.size() > first ? frames.size() - 1 : first;
  std::vector<long long> timed(frames.begin() + static_cast<std::ptrdiff_t>(first),
                               frames.begin() + static_cast<std::ptrdiff_t>(last));
  const auto worstAt = std::max_element(timed.begin(), timed.end());
  const size_t worstFrame = worstAt == timed.end() ? 0 : first + (worstAt - timed.begin()) + 1;
  std::vector<long long> sorted = timed;
  std::sort(sorted.begin(), sorted.end());
  const double median = Percentile(sorted, 0.5);
  const double p99 = median > 0 ? Percentile(sorted, 0.99) / median : 0;
  const double worst = median > 0 && !sorted.empty() ? sorted.back() / median : 0;
  size_t over2 = 0;
  for (long long ns : timed) over2 += ns > 2 * median;
  const double rss = child.peakRssMiB;
  const double target = TargetRssMiB(run);
  const char* tag = run.renderer.c_str();
  std::printf("  %s\n",
              summary.empty() ? "(no summary from the scripted player)" : summary.c_str());
  std::printf("  exit status %d after %.0f s, %lld frames\n",
              WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, presents);
  if (!budget.empty()) std::printf("  %s\n", budget.c_str());
  const double driver = child.watchedPeakMiB;
  const double ours = rss - driver;
  if (driver > 0)
    std::printf(
        "screen %s %s: peak resident memory %.1f MiB, of which the GL driver's own code %.1f MiB; "
        "%.1f MiB without it (target at most %.0f MiB)%s\n",
        tag, size.c_str(), rss, driver, ours, target, ours <= target ? "" : "  [over target]");
  else
    std::printf("screen %s %s: peak resident memory %.1f MiB (target at most %.0f MiB)%s\n", tag,
                size.c_str(), rss, target, rss <= target ? "" : "  [over target]");
  std::printf("screen %s %s: peak texture bytes %.1f MiB, rasterizations %lld\n", tag, size.c_str(),
              static_cast<double>(peakBytes) / (1024.0 * 1024.0), rasterizations);
  std::printf(
      "screen %s %s: frame time median %.2f ms, p99 %.2fx (target at most %.0fx)%s, worst %.2fx at "
      "frame %zu (target at most %.0fx)%s, %zu frames over 2x\n",
      tag, size.c_str(), median / 1e6, p99, TARGET_P99, p99 <= TARGET_P99 ? "" : "  [over target]",
      worst, worstFrame, TARGET_WORST, worst <= TARGET_WORST ? "" : "  [over target]", over2);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  const char* override = std::getenv("GRIMSEW_PROGRAM");
  const std::string program = override && *override ? override : GRIMSEW_PROGRAM;
  int failed = 0;
  for (const Run& run : Runs()) failed += Measure(program, GRIMSEW_SCREEN_PROBE_LIBRARY, run);
  return failed == 0 ? 0 : 1;
}
