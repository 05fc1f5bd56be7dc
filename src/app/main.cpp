#include "app/CommandLine.h"
#include "app/StartupTimings.h"
#include "app/autoplay/ScriptedPlayer.h"
#include "app/autoplay/SoakReport.h"
#include "app/demos/Demos.h"
#include "app/driver/GameStateView.h"
#include "app/driver/InputScript.h"
#include "app/driver/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/DataDirectoryLock.h"
#include "engine/render/RenderInstall.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/AnalyticsData.h"
#include "game/scenes/Scenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double HEADLESS_FRAME = 1.0 / 60.0;
// A timed start-up that never reaches the main menu (a question nobody
// answers) ends after this much game clock.
constexpr double TIMINGS_GIVE_UP_SECONDS = 60.0;
// Exit statuses beside 0, 1 (a goal or a screenshot missed), 2 (bad command
// line) and 3 (an input-script step failed).
constexpr int EXIT_DATA_DIRECTORY_IN_USE = 4;
constexpr int EXIT_PROGRESS_NOT_SAVED = 5;

void ApplySettings(const app::Options& options) {
  auto& settings = engine::Settings::Get();
  Velmo::Const::DefineSettings();
  settings.Define("app.data_dir", "", "directory of the saved game");
  settings.Define("app.screenshot_size", "1920x1080",
                  "size of a --screenshot picture, WIDTHxHEIGHT (a phone: 2340x1080)");
  settings.Define("app.report_slow_frames", "false",
                  "log each frame that takes over four times the usual, with its phases");
  settings.LoadFile(options.settingsFile.empty() ? engine::Settings::DefaultFilePath()
                                                 : options.settingsFile);
  settings.LoadEnvironment();
  // The scripted player watches every video to its end, and a headless run
  // has no close button to press: the house advertisement closes itself
  // once it has played out (a --set can still say otherwise).
  if (options.autoplay) settings.Set(engine::services::ServiceSettings::ADS_AUTO_CLOSE, "true");
  for (const auto& kv : options.overrides) settings.SetFromArgument(kv);
  if (options.tv) settings.Set(Velmo::Const::KEY_TV, "true");
  if (!options.dataDir.empty()) settings.Set("app.data_dir", options.dataDir);
}

// The command line, and the questions answered without starting the game.
std::optional<int> ParseOrAnswer(int argc, char** argv, app::Options& options) {
  if (auto status = app::ParseCommandLine(argc, argv, options)) return status;
  if (options.stateFields) {
    std::fputs(app::StateFieldsText().c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

// Two games on one data directory would each save over the other's
// progress. The demos keep no progress and take no lock.
std::optional<int> LockDataDirectory(const app::Options& options,
                                     std::optional<engine::DataDirectoryLock>& dataLock) {
  if (!options.demo.empty()) return std::nullopt;
  auto dir = engine::DataDirectory::Resolve(engine::Settings::Get().GetString("app.data_dir"));
  if (!dir) return std::nullopt;
  std::string why;
  dataLock = engine::DataDirectoryLock::Acquire(*dir, why);
  if (dataLock->status() == engine::DataDirectoryLock::Status::InUse) {
    engine::Log::Error("Grimsew is already running on the data directory {}", dir->string());
    std::fprintf(stderr,
                 "grimsew: %s; close that game first, or give this one another --data-dir\n",
                 why.c_str());
    return EXIT_DATA_DIRECTORY_IN_USE;
  }
  if (!dataLock->held())
    engine::Log::Warning("The data directory is not locked against a second game: {}", why);
  return std::nullopt;
}

// The design size by default, so screenshots compare; other shapes on ask.
void SetScreenshotSize(engine::runtime::RuntimeOptions& runtime) {
  runtime.window.width = 1920;
  runtime.window.height = 1080;
  const std::string size = engine::Settings::Get().GetString("app.screenshot_size");
  int w = 0, h = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240 && w <= 7680 &&
      h <= 4320) {
    runtime.window.width = w;
    runtime.window.height = h;
  } else {
    engine::Log::Warning("app.screenshot_size '{}' is not WIDTHxHEIGHT; using 1920x1080", size);
  }
}

engine::runtime::RuntimeOptions RuntimeFor(const app::Options& options) {
  // A screenshot needs the real renderer even when nothing is shown.
  const bool windowed = !options.headless || !options.screenshot.empty();
  engine::runtime::RuntimeOptions runtime;
  runtime.headless = !windowed;
  runtime.silent = options.headless;
  runtime.window.hidden = options.headless;
  if (!options.screenshot.empty()) SetScreenshotSize(runtime);
  runtime.window.offscreen =
      !options.screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  if (auto dir = engine::DataDirectory::Resolve(options.dataDir)) runtime.dataDirectory = *dir;
  return runtime;
}

// The game from its splash screen, or the demo asked for.
std::optional<int> StartContent(engine::Engine& engine, const app::Options& options) {
  // Nothing may be collected before the player's answer is applied.
  Velmo::AnalyticsData::HoldUntilConsent();
  Velmo::RegisterPrefabs();
  if (options.demo.empty()) {
    Velmo::RegisterScenes(engine.scenes());
    engine.scenes().LoadScene(static_cast<int>(Velmo::Enum::Scene::Splash));
    return std::nullopt;
  }
  // Nothing would ever end a headless demo otherwise.
  app::SetDemoEndsAfterOnePass(options.headless && options.frames == 0);
  if (app::BuildDemo(options.demo)) return std::nullopt;
  std::string known;
  for (const auto& n : app::DemoNames()) known += (known.empty() ? "" : ", ") + n;
  engine::Log::Error("Unknown demo '{}' (known: {})", options.demo, known);
  return 2;
}

std::optional<int> InstallScript(engine::Engine& engine, const app::Options& options,
                                 app::ScriptRunner*& script) {
  if (options.inputScript.empty()) return std::nullopt;
  std::string error;
  auto parsed = app::LoadInputScript(options.inputScript, error);
  if (!parsed) {
    engine::Log::Error("Input script: {}", error);
    return 2;
  }
  script = &app::ScriptRunner::Install(engine, std::move(*parsed));
  return std::nullopt;
}

app::ScriptedPlayer* InstallPlayer(engine::Engine& engine, const app::Options& options,
                                   uint64_t seed) {
  if (!options.autoplay) return nullptr;
  app::ScriptedPlayerOptions play;
  play.mistakes = options.autoplayMistakes;
  play.goalDolls = options.autoplayGoal;
  play.seed = seed;
  // A television has no touch screen: the remote's keys only.
  play.remoteOnly = options.tv;
  play.endless = options.soak;
  app::ScriptedPlayer* player = &app::ScriptedPlayer::Install(engine, play);
  if (options.soak) app::SoakReport::Install(engine);
  return player;
}

// What the run leaves for whoever started it: 0, or the first thing missed.
int RunStatus(const app::Options& options, const app::ScriptRunner* script,
              const app::ScriptedPlayer* player) {
  int status = 0;
  if (script && script->failed()) status = 3;
  if (player) {
    // One line for whoever runs it, whatever the log level.
    std::printf("%s\n", player->Summary().c_str());
    std::fflush(stdout);
    if (!options.soak && !player->reachedGoal()) {
      engine::Log::Warning("Scripted player stopped short of its goal; game state: {}",
                           app::Describe(app::ReadGameState()));
      status = 1;
    }
  }
  if (!options.screenshot.empty() && !engine::render::SaveScreenshot(options.screenshot))
    status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = ParseOrAnswer(argc, argv, options)) return *status;

  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options.logLevel, level);
  engine::Log::SetLevel(level);
  ApplySettings(options);

  std::optional<engine::DataDirectoryLock> dataLock;
  if (auto status = LockDataDirectory(options, dataLock)) return *status;

  const uint64_t seed = options.seed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::Seed(seed);

  std::unique_ptr<engine::IClock> clock;
  if (options.headless || !options.screenshot.empty())
    clock = std::make_unique<engine::ManualClock>();
  engine::Engine engine(std::move(clock));

  const auto report = engine::runtime::Install(engine, RuntimeFor(options));
  if (!options.screenshot.empty() && !report.window) {
    engine::Log::Error("Cannot write '{}': no renderer could be opened", options.screenshot);
    return 1;
  }
  if (auto status = StartContent(engine, options)) return *status;

  app::ScriptRunner* script = nullptr;
  if (auto status = InstallScript(engine, options, script)) return *status;
  app::ScriptedPlayer* player = InstallPlayer(engine, options, seed);

  app::StartupTimings* timings = nullptr;
  if (options.timings)
    timings = &engine.AddSystem<app::StartupTimings>(options.frames == 0, TIMINGS_GIVE_UP_SECONDS,
                                                     engine.manualClock() != nullptr);

  // Vsync paces a window; without one (or with vsync refused) keep to 60.
  engine.SetFrameRateCap(report.window ? 240.0 : 60.0);
  engine.WatchFrames(engine::Settings::Get().GetBool("app.report_slow_frames"));
  const int frames = engine.Run(options.frames, engine.manualClock() ? HEADLESS_FRAME : 0);
  engine::Log::Info("Grimsew ran {} frames", frames);
  if (timings) std::fputs(timings->Report().c_str(), stdout);
  const int status = RunStatus(options, script, player);
  engine.Quit();
  // Quitting was the last save point; the player was told in the game.
  if (Velmo::PlayerPrefManager::HasUnsavedProgress()) {
    engine::Log::Error("This session's progress could not be saved");
    if (status == 0) return EXIT_PROGRESS_NOT_SAVED;
  }
  return status;
}
