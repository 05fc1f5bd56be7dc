#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = 0;  // 0: until the game quits
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string settingsFile;
  bool tv = false;
  std::string logLevel = "info";
  std::string screenshot;
  std::string demo;
  bool timings = false;
  std::string inputScript;
  bool autoplay = false;
  double autoplayMistakes = 0;
  /// 0: the whole game, to the ending.
  int autoplayGoal = 0;
  bool soak = false;
  /// Print the state view's fields (what input scripts can compare) and stop.
  bool stateFields = false;
  std::vector<std::string> overrides;  // key=value
};

/// Parses the command line. Returns the exit status to stop with (0 after
/// --help, 2 after a bad flag or value, with the usage printed), or none to
/// go on.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
