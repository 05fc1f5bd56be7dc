#pragma once

// Running the game as a child process and reading what the kernel counted
// of it, for the benchmarks that measure a whole run from outside.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench_support {

/// A fresh directory under the temporary one named `prefix` and six random
/// characters; none (with the reason printed after `tag`) when it cannot be
/// made.
inline std::optional<std::filesystem::path> MakeRunDirectory(const std::string& prefix,
                                                             const char* tag) {
  std::string dirTemplate = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(dirTemplate.data())) {
    std::printf("%s: cannot make a data directory: %s\n", tag, std::strerror(errno));
    return std::nullopt;
  }
  return std::filesystem::path(dirTemplate);
}

struct ChildRun {
  /// False when the child could not be started, or was lost, with `error`
  /// saying why.
  bool started = false;
  bool waited = false;
  std::string error;
  /// As `wait4` reports it.
  int status = 0;
  double seconds = 0;
  /// The child's peak resident set.
  double peakRssMiB = 0;
  /// The most of the watched libraries' mapped files seen resident at once.
  double watchedPeakMiB = 0;
};

/// Resident kibibytes of `pid`'s mappings of files whose names contain any
/// of `names`.
inline long long ResidentOfFiles(pid_t pid, const std::vector<std::string>& names) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  long long kib = 0;
  bool watched = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // A mapping's first line starts with its address range; its fields
    // start with a capitalised name.
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      watched = false;
      for (const std::string& n : names) watched |= line.find(n) != std::string::npos;
    } else if (watched && line.rfind("Rss:", 0) == 0) {
      kib += std::atoll(line.c_str() + 4);
    }
  }
  return kib;
}

/// Runs `args` (the program first) with its output and errors in `log` and
/// `env` set in the child, and waits for it to end. A program that cannot be
/// run ends with status 127 and says why in `log`. With `watched` library
/// names, how much of those libraries is resident is sampled as it runs.
inline ChildRun RunChild(std::vector<std::string> args, const std::filesystem::path& log,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         const std::vector<std::string>& watched = {}) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    run.error = std::strerror(errno);
    return run;
  }
  run.started = true;
  if (child == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(args[0].c_str(), argv.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0].c_str(), std::strerror(errno));
    _exit(127);
  }
  rusage usage{};
  pid_t waited;
  long long watchedKib = 0;
  for (;;) {
    waited = wait4(child, &run.status, watched.empty() ? 0 : WNOHANG, &usage);
    if (waited < 0 && errno == EINTR) continue;
    if (waited != 0) break;
    watchedKib = std::max(watchedKib, ResidentOfFiles(child, watched));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  run.watchedPeakMiB = static_cast<double>(watchedKib) / 1024.0;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (waited < 0) {
    run.error = std::strerror(errno);
    return run;
  }
  run.waited = true;
  // Linux counts ru_maxrss in kibibytes.
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

}  // namespace bench_support
