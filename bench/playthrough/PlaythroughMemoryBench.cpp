// Peak resident memory of the game over a whole headless playthrough by the
// scripted player: the program runs as a child process with a fresh data
// directory, and its peak resident set is read from the kernel's account of
// it when it ends. Prints the figure beside its target, the player's summary
// and how the run ended. GRIMSEW_PROGRAM names another build of the game.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  std::string dirTemplate =
      (std::filesystem::temp_directory_path() / "grimsew-playthrough-XXXXXX").string();
  if (!mkdtemp(dirTemplate.data())) {
    std::printf("playthrough: cannot make a data directory: %s\n", std::strerror(errno));
    return 1;
  }
  const std::filesystem::path dir = dirTemplate;
  const std::filesystem::path data = dir / "data";
  const std::filesystem::path log = dir / "run.log";
  std::filesystem::create_directories(data);

  std::vector<std::string> args = {program,      "--headless",  "--autoplay", "--seed", SEED,
                                   "--data-dir", data.string(), "--frames",   FRAMES};
  std::string command;
  for (const std::string& a : args) command += (command.empty() ? "" : " ") + a;
  std::printf("playthrough: %s\n", command.c_str());
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::printf("playthrough: cannot start the game: %s\n", std::strerror(errno));
    std::filesystem::remove_all(dir);
    return 1;
  }
  if (child == 0) {
    // The game's own output goes to a file; only its summary is shown.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  pid_t waited;
  do {
    waited = wait4(child, &status, 0, &usage);
  } while (waited < 0 && errno == EINTR);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::string summary, lastLine;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("autoplay:", 0) == 0) summary = line;
      if (!line.empty()) lastLine = line;
    }
  }
  std::filesystem::remove_all(dir);

  if (waited < 0) {
    std::printf("playthrough: lost the game process: %s\n", std::strerror(errno));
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
  // Linux counts ru_maxrss in kibibytes.
  const double mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::printf("  %s\n",
              summary.empty() ? "(no summary from the scripted player)" : summary.c_str());
  std::printf("  exit status %d after %.1f s%s\n", code, seconds,
              code == 1 ? " (the scripted player stopped short of its goal)" : "");
  std::printf("playthrough: peak resident memory %.1f MiB (target at most %.0f MiB)%s\n", mib,
              TARGET_MIB, mib <= TARGET_MIB ? "" : "  [over target]");
  return 0;
}
