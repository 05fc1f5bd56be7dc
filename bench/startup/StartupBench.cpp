// Start-up to the first frame, measured from outside the game as a player
// would see it: the program is started as a new process and the clock stops
// when it reports that its first frame ran ("Grimsew ran 1 frames", written
// as soon as the frame loop returns). Each run gets a fresh data directory
// and home, so nothing is warm but the system's file cache.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
// Has to match the game's output word for word: if it is never seen, firstFrameMs stays 0 and the
// run counts as failed.
constexpr const char* FIRST_FRAME_LINE = "Grimsew ran 1 frames";

struct Run {
  bool ok = false;
  double firstFrameMs = 0;
  double exitMs = 0;
  std::string output;
};

// Starts the game with `arguments` and `environment` (NAME=value entries added to ours).
Run StartOnce(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment) {
  Run run;
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/grimsew-startup-XXXXXX";
  if (!::mkdtemp(pattern)) return run;
  const std::string scratch = pattern;

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // rfind at position 0 tests for a prefix. HOME and GRIMSEW_ASSETS are set anew below, and a
    // second entry of the same name could leave the child reading the inherited one.
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0 ||
        entry.rfind("GRIMSEW_ASSETS=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + scratch);
  env.push_back("GRIMSEW_ASSETS=" + std::string(GRIMSEW_SOURCE_DIR) + "/assets");
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<std::string> args = {
      GRIMSEW_PROGRAM,           "--frames", "1", "--data-dir", scratch + "/data", "--settings",
      scratch + "/settings.json"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // The game's --settings option refuses a file that does not exist, so an empty JSON object is
  // written before the program starts.
  if (FILE* settings = std::fopen((scratch + "/settings.json").c_str(), "w")) {
    std::fputs("{}\n", settings);
    std::fclose(settings);
  }

  // These point into the strings of args and env, so neither vector may change until posix_spawn
  // has returned; the null at the end marks where each list stops.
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

  // Taken before the spawn, so creating the process and loading the program count as start-up.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, GRIMSEW_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  // The parent's write end is closed here as well: read reports end of file only once no writer is
  // left, and the loop below would otherwise never end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.output.append(buffer, static_cast<size_t>(n));
      // Searches the whole output so far, since one read may end at "Grimsew ran 1" and the next
      // bring " frames". The time is taken once, at the read that completes the line.
      if (run.firstFrameMs == 0 && run.output.find(FIRST_FRAME_LINE) != std::string::npos)
        run.firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameMs > 0;
  }
  ::close(pipeFds[0]);
  std::error_code ec;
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

}  // namespace

int main() {
  std::printf("program: %s\n", GRIMSEW_PROGRAM);
  Measure("headless", {"--headless"}, {"SDL_AUDIODRIVER=dummy"});
  Measure("window, software renderer on the offscreen driver", {},
          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  return 0;
}
