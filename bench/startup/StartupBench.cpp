// Start-up to the first frame, measured from outside the game as a player
// would see it: the program is started as a new process and the clock stops
// when it reports that its first frame ran ("Grimsew ran 1 frames", written
// as soon as the frame loop returns). Each run gets a fresh data directory
// and home, so nothing is warm but the system's file cache.
//
// Then the game's own figures (--timings): our own work up to the main menu,
// headless, from a save that has seen the whole game (made once here by the
// scripted player), offline; and the first frame in a window on the offscreen
// driver with the software and the GLES2 renderer. Last, what the music costs
// to load and to hold, streamed and decoded whole.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int RUNS = 10;
constexpr double TARGET_MS = 500.0;
constexpr double MAIN_MENU_WORK_TARGET_MS = 150.0;
constexpr double WINDOWED_FIRST_FRAME_TARGET_MS = 100.0;
constexpr const char* FIRST_FRAME_LINE = "Grimsew ran 1 frames";
// Nothing answers here, so the run is offline from its first request.
const std::vector<std::string> OFFLINE = {"--set", "net.game_manager_url=https://127.0.0.1:9",
                                          "--set", "net.content_url=https://127.0.0.1:9",
                                          "--set", "net.connectivity_check_url=http://127.0.0.1:9"};

struct Run {
  bool ok = false;
  double firstFrameMs = 0;
  double exitMs = 0;
  std::string output;
};

// Starts the game with `arguments` and `environment` (NAME=value entries
// added to ours), on a copy of the data directory `save` when one is given,
// for `frames` frames (0: as long as it runs). The data directory the run
// left is kept at `keep` when one is given.
Run StartOnce(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment, const std::string& save = {},
              int frames = 1, const std::string& keep = {}) {
  Run run;
  char pattern[] = "/tmp/grimsew-startup-XXXXXX";
  if (!::mkdtemp(pattern)) return run;
  const std::string scratch = pattern;
  if (!save.empty()) {
    std::error_code ec;
    std::filesystem::copy(save, scratch + "/data", std::filesystem::copy_options::recursive, ec);
    if (ec) {
      std::filesystem::remove_all(scratch, ec);
      return run;
    }
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0 ||
        entry.rfind("GRIMSEW_ASSETS=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + scratch);
  env.push_back("GRIMSEW_ASSETS=" + std::string(GRIMSEW_SOURCE_DIR) + "/assets");
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<std::string> args = {GRIMSEW_PROGRAM, "--data-dir", scratch + "/data", "--settings",
                                   scratch + "/settings.json"};
  if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
  args.insert(args.end(), arguments.begin(), arguments.end());
  if (FILE* settings = std::fopen((scratch + "/settings.json").c_str(), "w")) {
    std::fputs("{}\n", settings);
    std::fclose(settings);
  }

  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, GRIMSEW_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.output.append(buffer, static_cast<size_t>(n));
      if (run.firstFrameMs == 0 && run.output.find(FIRST_FRAME_LINE) != std::string::npos)
        run.firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (run.firstFrameMs > 0 || frames != 1);
  }
  ::close(pipeFds[0]);
  std::error_code ec;
  if (!keep.empty()) std::filesystem::rename(scratch + "/data", keep, ec);
  if (ec) run.ok = false;
  std::filesystem::remove_all(scratch, ec);
  return run;
}

void Measure(const char* label, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment) {
  std::vector<double> firstFrame, exit;
  for (int i = 0; i < RUNS; ++i) {
    const Run run = StartOnce(arguments, environment);
    if (!run.ok) {
      std::printf("start-up (%s): the run failed; its output:\n%s\n", label, run.output.c_str());
      return;
    }
    firstFrame.push_back(run.firstFrameMs);
    exit.push_back(run.exitMs);
  }
  // Each list is sorted by itself, so the two medians may come from different runs. With 10 runs,
  // index 5 is the sixth fastest, the upper of the middle two.
  std::sort(firstFrame.begin(), firstFrame.end());
  std::sort(exit.begin(), exit.end());
  const double median = firstFrame[firstFrame.size() / 2];
  std::printf(
      "start-up to first frame (%s): median %.1f ms, best %.1f ms over %d runs (target at most "
      "%.0f ms)%s; to exit %.1f ms\n",
      label, median, firstFrame.front(), RUNS, TARGET_MS,
      median <= TARGET_MS ? "" : "  [over target]", exit[exit.size() / 2]);
}

// The milliseconds a --timings line gives after `label` ("our own work: 93.2 ms").
bool TimingAfter(const std::string& output, const std::string& label, double& ms) {
  const size_t at = output.find(label);
  if (at == std::string::npos) return false;
  return std::sscanf(output.c_str() + at + label.size(), "%lf", &ms) == 1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A data directory in which the scripted player has collected every doll and
// seen the ending: the start-up of a player who has finished the game.
std::string MakeFinishedSave(const std::string& into) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--seed", "5"};
  args.insert(args.end(), OFFLINE.begin(), OFFLINE.end());
  const Run run = StartOnce(args, {"SDL_AUDIODRIVER=dummy"}, {}, 400000, into);
  if (!run.ok || run.output.find("goal reached") == std::string::npos) {
    std::printf("finished save: the scripted player did not finish; its output:\n%s\n",
                run.output.c_str());
    return {};
  }
  return into;
}

void MeasureMainMenu(const std::string& save) {
  std::vector<std::string> args = {"--headless", "--timings"};
  args.insert(args.end(), OFFLINE.begin(), OFFLINE.end());
  std::vector<double> work;
  for (int i = 0; i < RUNS; ++i) {
    const Run run = StartOnce(args, {"SDL_AUDIODRIVER=dummy"}, save, 0);
    double ms = 0;
    if (!run.ok || !TimingAfter(run.output, "our own work: ", ms)) {
      std::printf("main menu (headless): the run failed; its output:\n%s\n", run.output.c_str());
      return;
    }
    work.push_back(ms);
  }
  const double median = Median(work);
  std::printf(
      "our own work to the main menu (headless, a finished save, offline): median %.1f ms, best "
      "%.1f ms over %d runs (target at most %.0f ms)%s\n",
      median, *std::min_element(work.begin(), work.end()), RUNS, MAIN_MENU_WORK_TARGET_MS,
      median <= MAIN_MENU_WORK_TARGET_MS ? "" : "  [over target]");
}

void MeasureWindowedFirstFrame(const char* label, const char* renderDriver,
                               const std::string& save) {
  std::vector<std::string> args = {"--timings"};
  args.insert(args.end(), OFFLINE.begin(), OFFLINE.end());
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        std::string("SDL_RENDER_DRIVER=") + renderDriver};
  std::vector<double> first;
  for (int i = 0; i < RUNS; ++i) {
    const Run run = StartOnce(args, env, save, 1);
    double ms = 0;
    if (!run.ok || !TimingAfter(run.output, "first frame drawn: ", ms)) {
      std::printf("first frame (%s): the run failed; its output:\n%s\n", label, run.output.c_str());
      return;
    }
    if (run.output.find("Falling back to the headless renderer") != std::string::npos) {
      std::printf("first frame (%s): no such renderer here\n", label);
      return;
    }
    first.push_back(ms);
  }
  const double median = Median(first);
  std::printf(
      "first frame drawn (window, %s, offscreen driver): median %.1f ms, best %.1f ms over %d runs "
      "(target at most %.0f ms)%s\n",
      label, median, *std::min_element(first.begin(), first.end()), RUNS,
      WINDOWED_FIRST_FRAME_TARGET_MS,
      median <= WINDOWED_FIRST_FRAME_TARGET_MS ? "" : "  [over target]");
}

// Loading the music as the game does, and decoding all of it as it did
// before it was streamed.
void MeasureMusic() {
  const std::string file = std::string(GRIMSEW_SOURCE_DIR) + "/assets/audio/MainBGM.ogg";
  std::vector<double> load, decode;
  size_t held = 0, decodedBytes = 0;
  for (int i = 0; i < 5; ++i) {
    auto start = std::chrono::steady_clock::now();
    const auto clip = engine::audio::LoadAudioClip(file);
    load.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!clip) {
      std::printf("music: '%s' cannot be loaded\n", file.c_str());
      return;
    }
    held = clip->heldBytes();
    start = std::chrono::steady_clock::now();
    decodedBytes = clip->DecodeAll().size() * sizeof(int16_t);
    decode.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::printf(
      "music (MainBGM): load %.1f ms holding %.2f MiB (streamed); decoding all of it would take "
      "%.1f ms and hold %.2f MiB\n",
      Median(load), static_cast<double>(held) / (1024.0 * 1024.0), Median(decode),
      static_cast<double>(decodedBytes) / (1024.0 * 1024.0));
}

}  // namespace

int main() {
  std::printf("program: %s\n", GRIMSEW_PROGRAM);
  Measure("headless", {"--headless"}, {"SDL_AUDIODRIVER=dummy"});
  Measure("window, software renderer on the offscreen driver", {},
          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});

  char pattern[] = "/tmp/grimsew-finished-XXXXXX";
  if (::mkdtemp(pattern)) {
    const std::string root = pattern;
    const std::string save = MakeFinishedSave(root + "/data");
    if (!save.empty()) {
      MeasureMainMenu(save);
      MeasureWindowedFirstFrame("software renderer", "software", save);
      MeasureWindowedFirstFrame("GLES2 renderer", "opengles2", save);
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  MeasureMusic();
  return 0;
}
