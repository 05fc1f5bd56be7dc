/*
 * Binds each command-line flag to a field of the caller's Options, so parsing writes straight into
 * it and a flag that is not given leaves the field's default. Checks attached to the options run
 * inside the parse and answer with text: an empty string accepts the value, anything else becomes
 * the error shown. The result is an exit status to stop with, or none to go on; flags that ask for
 * something to be printed later are only recorded here for the caller to act on.
 */
#include "app/CommandLine.h"

#include "app/driver/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Settings.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <iostream>

namespace app {
namespace {

// A file named on the command line is read whole at start-up: a pipe would hang it and a
// device or a huge file would fill the memory.
std::function<std::string(const std::string&)> SmallRegularFile(std::uintmax_t maxBytes) {
  // The limit is captured by value because the closure is kept by the option and runs during the
  // parse, after this call has returned.
  return [maxBytes](const std::string& path) {
    const std::string why = engine::RegularFile::Check(path, maxBytes);
    // An empty reason is passed on bare: with the path put before it, an accepted file would read
    // as an error.
    return why.empty() ? why : path + " " + why;
  };
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, Options& out) {
  CLI::App cli{"Grimsew: repair the haunted dolls before they lose their temper."};
  cli.add_flag("--headless", out.headless, "Run without a window or audio device");
  cli.add_option("--frames", out.frames,
                 "Stop after this many frames (0: run until the game quits)")
      ->check([](const std::string& v) {
        // Digits only, so -1, +5 and 1e3 are refused. A number too big for an int passes here and
        // fails in the conversion that follows.
        return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos
                   ? std::string()
                   : std::string("expected a whole number of frames, 0 or more");
      });
  // Stays empty without the flag, so the caller can tell no seed from a seed of 0.
  cli.add_option("--seed", out.seed, "Seed of the game's random draws");
  cli.add_option("--data-dir", out.dataDir,
                 "Directory of the saved game (default: the user data directory)");
  cli.add_option("--settings", out.settingsFile,
                 "Settings file (default: $XDG_CONFIG_HOME/grimsew/settings.json)")
      ->check(SmallRegularFile(engine::Settings::MAX_FILE_BYTES));
  cli.add_flag("--tv", out.tv,
               "Television mode: play with the remote's direction keys, OK and Back");
  // Matched exactly, case included; warn is accepted beside warning.
  cli.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
  cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file");
  cli.add_flag(
      "--timings", out.timings,
      "Print the start-up timings after the run (without --frames it ends at the main menu)");
  cli.add_option("--demo", out.demo, "Developer demo screen to show instead of the game");
  cli.add_option("--input-script", out.inputScript,
                 "Replay this input script through the null input backend (see the README)")
      ->check(SmallRegularFile(MAX_INPUT_SCRIPT_BYTES));
  cli.add_flag(
      "--autoplay", out.autoplay,
      "Let the scripted player play through the real input; exits 0 when it reached its goal");
  cli.add_option("--autoplay-mistakes", out.autoplayMistakes,
                 "Chance of a wrong pick or a mistimed press per decision of the scripted player")
      // "nan" reads as a number that no range comparison refuses.
      ->check(CLI::Validator(
          [](const std::string& v) {
            // Stated as what must hold: nan fails both comparisons and gets the error text, while
            // 0 and 1 themselves pass. Text that is no number stops at the cast.
            double chance = 0;
            return CLI::detail::lexical_cast(v, chance) && chance >= 0.0 && chance <= 1.0
                       ? std::string()
                       : std::string("expected a chance from 0 to 1");
          },
          "FLOAT in [0 - 1]"));
  cli.add_option("--autoplay-goal", out.autoplayGoal,
                 "Dolls the scripted player has to complete (default 0: the whole game, every "
                 "doll collected and the ending seen)")
      ->check(CLI::Range(0, 1000));
  cli.add_flag("--soak", out.soak,
               "With --autoplay: play on until --frames runs out, printing memory, objects, tasks "
               "and pooled items every game minute");
  cli.add_flag("--state-fields", out.stateFields,
               "Print the state view's fields that input scripts can compare, and stop");
  cli.add_option("--set", out.overrides, "Override a setting: key=value (repeatable)")
      ->check([](const std::string& v) {
        // Only the first equals sign counts: key= and a=b=c pass, =5 does not. Whether the key
        // exists is not checked here.
        auto eq = v.find('=');
        return eq == std::string::npos || eq == 0 ? std::string("expected key=value")
                                                  : std::string();
      });
  // The help requests derive from ParseError, so their handlers must come before it, or asking for
  // help would end with status 2.
  try {
    // Options are converted one after another, so after an error out may be partly filled; use it
    // only when none is returned.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << cli.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "grimsew: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
