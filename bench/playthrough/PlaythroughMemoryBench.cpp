// Peak resident memory of the game over a whole headless playthrough by the
// scripted player: the program runs as a child process with a fresh data
// directory, and its peak resident set is read from the kernel's account of
// it when it ends. Prints the figure beside its target, the player's summary
// and how the run ended. GRIMSEW_PROGRAM names another build of the game.

#include "support/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double TARGET_MIB = 256.0;
constexpr const char* FRAMES = "400000";
constexpr const char* SEED = "5";

}  // namespace

int main() {
  const char* override = std::getenv("GRIMSEW_PROGRAM");
  const std::string program = override && *override ? override : GRIMSEW_PROGRAM;
  const auto made = bench_support::MakeRunDirectory("grimsew-playthrough-", "playthrough");
  if (!made) return 1;
  const std::filesystem::path dir = *made;
  const std::filesystem::path data = dir / "data";
  const std::filesystem::path log = dir / "run.log";
  std::filesystem::create_directories(data);

  std::vector<std::string> args = {program,      "--headless",  "--autoplay", "--seed", SEED,
                                   "--data-dir", data.string(), "--frames",   FRAMES};
  std::string command;
  for (const std::string& a : args) command += (command.empty() ? "" : " ") + a;
  std::printf("playthrough: %s\n", command.c_str());
  std::fflush(stdout);

  // The game's own output goes to a file; only its summary is shown.
  const bench_support::ChildRun run = bench_support::RunChild(args, log);
  if (!run.started) {
    std::printf("playthrough: cannot start the game: %s\n", run.error.c_str());
    std::filesystem::remove_all(dir);
    return 1;
  }
  const int status = run.status;
  const double seconds = run.seconds;

  std::string summary, lastLine;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("autoplay:", 0) == 0) summary = line;
      if (!line.empty()) lastLine = line;
    }
  }
  std::filesystem::remove_all(dir);

  if (!run.waited) {
    std::printf("playthrough: lost the game process: %s\n", run.error.c_str());
    return 1;
  }
  if (WIFSIGNALED(status)) {
    std::printf("playthrough: the game died of signal %d after %.1f s; last line: %s\n",
                WTERMSIG(status), seconds, lastLine.c_str());
    return 1;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 127 && summary.empty()) {
    std::printf("playthrough: %s\n", lastLine.c_str());
    return 1;
  }
  const double mib = run.peakRssMiB;
  std::printf("  %s\n",
              summary.empty() ? "(no summary from the scripted player)" : summary.c_str());
  std::printf("  exit status %d after %.1f s%s\n", code, seconds,
              code == 1 ? " (the scripted player stopped short of its goal)" : "");
  std::printf("playthrough: peak resident memory %.1f MiB (target at most %.0f MiB)%s\n", mib,
              TARGET_MIB, mib <= TARGET_MIB ? "" : "  [over target]");
  return 0;
}
