// Cost of one frame of the game scene at its busiest: a doll on the table,
// the gameplay screen up, a part picked and zoomed in with some of its points
// sewn and a thread line drawn, and the needle hopping along its row.
// Headless: CPU time per frame (mean and p99), heap allocations in steady
// frames, and the size of the frame's draw list. The game is driven as a
// player would drive it, through input scripts on the null input backend.

#include "app/driver/GameStateView.h"
#include "app/driver/InputScript.h"
#include "app/driver/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/data/DataSelf.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
// With GRIMSEW_BENCH_TRACE set, the allocations of the steady frames print
// their call stacks (to find what allocates; the times are then no guide).
bool g_trace = false;
}  // namespace

[[gnu::noinline]] void TraceAllocation(std::size_t n) {
  g_trace = false;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "-- allocation of %zu bytes\n", n);
  backtrace_symbols_fd(frames, depth, 2);
  g_trace = true;
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_trace) TraceAllocation(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The counting operator new above takes its memory from malloc, so free is
// the right match; GCC 12 loses sight of that once it inlines them at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Replays one input script to its end; false (with the failure printed) when
// it fails or runs past `limit` frames.
bool RunScript(engine::Engine& engine, const std::string& text, int limit = 4000) {
  std::string error;
  auto script = app::ParseInputScript(text, "bench", error);
  if (!script) {
    std::printf("game_frame: %s\n", error.c_str());
    return false;
  }
  app::ScriptRunner& runner = app::ScriptRunner::Install(engine, std::move(*script));
  for (int i = 0; i < limit && !runner.finished(); ++i) engine.StepFrame(1.0 / 60.0);
  if (runner.failed() || !runner.finished()) {
    std::printf("game_frame: the run stopped short: %s\n",
                runner.failed() ? runner.failure().c_str() : "out of frames");
    return false;
  }
  return true;
}

// Presses Sew as a player would, each time the needle stands on the due
// point, until the part shows a thread line and at least `points` sewn
// points; the part stays unfinished so the needle keeps walking its row.
bool SewSome(engine::Engine& engine, int points) {
  for (int i = 0; i < 6000; ++i) {
    const app::GameState s = app::ReadGameState();
    if (s.PartBeingSewn.empty() || s.GameOver) return false;
    if (s.LinesDrawn >= 1 && s.PointsSewn >= points && s.SewReady) return true;
    if (s.SewReady && s.PointUnderNeedle >= 0 && s.PointUnderNeedle == s.DuePointIndex) {
      if (!RunScript(engine, "tap @SewButton\nwait until sewready == true within 600\n"))
        return false;
      continue;
    }
    engine.StepFrame(1.0 / 60.0);
  }
  return false;
}

double Percentile(const std::vector<double>& sorted, int percent) {
  return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100)];
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = std::max(100, argc > 1 ? std::atoi(argv[1]) : 1200);
  engine::Log::SetLevel(engine::LogLevel::Error);
  const auto dir =
      std::filesystem::temp_directory_path() / ("grimsew-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Settings::Get().Set("app.data_dir", dir.string());
  engine::Random::Seed(1);

  int status = 0;
  {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::runtime::RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = dir;
    engine::runtime::Install(engine, options);
    Velmo::RegisterPrefabs();
    Velmo::RegisterScenes(engine.scenes());
    Velmo::StartUpServices();
    // A returning player: the opening story and tutorial are behind them.
    if (auto* self = Velmo::DataSelf::GetInstance(); self && self->User) {
      self->User->FirstTimePlaying = false;
      self->User->TutorialStatus = 1;
    }
    Velmo::EnterGameScene(engine.scenes());

    // Play, close the first clue, let the doll settle, pick the part the clue
    // wants, wait for the zoom and the needle, and sew a few of its points.
    bool ready = RunScript(engine,
                           "wait 2\ntap @PlayButton\nwait until popups == PopupClue within 600\n"
                           "wait 30\npress Escape\nwait until input == true\n"
                           "wait until shown == 0\nwait until ontable == true within 600\n"
                           "wait 30\n");
    const app::GameState table = app::ReadGameState();
    ready = ready && !table.WantedPart.empty() &&
            RunScript(engine, "tap @PartButton" + table.WantedPart +
                                  "\nwait until sewing != \"\" within 600\n"
                                  "wait until sewready == true within 600\nwait 60\n");
    ready = ready && SewSome(engine, 2);
    // The zoom and the needle's own animation settle before frames count.
    for (int i = 0; ready && i < 120; ++i) engine.StepFrame(1.0 / 60.0);
    const app::GameState start = app::ReadGameState();
    if (!ready || start.Screen != "MainGame" || start.PartBeingSewn.empty() || !start.NeedleShown) {
      std::printf("game_frame: the run did not reach a part being sewn: %s\n",
                  app::Describe(start).c_str());
      status = 1;
    } else {
      std::vector<double> times;
      times.reserve(static_cast<size_t>(frames));
      long long allocations = 0;
      // The state is read between frames, outside what is timed and counted.
      std::set<std::pair<int, int>> needleSpots;
      bool sewingThroughout = true;
      const bool trace = std::getenv("GRIMSEW_BENCH_TRACE") != nullptr;
      for (int i = 0; i < frames; ++i) {
        const long long before = g_allocations.load();
        g_trace = trace;
        const auto t0 = std::chrono::steady_clock::now();
        engine.StepFrame(1.0 / 60.0);
        const auto t1 = std::chrono::steady_clock::now();
        g_trace = false;
        allocations += g_allocations.load() - before;
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (i % 5 == 0) {
          const app::GameState s = app::ReadGameState();
          sewingThroughout = sewingThroughout && !s.PartBeingSewn.empty() && s.NeedleShown;
          needleSpots.insert({static_cast<int>(s.NeedlePosition.x * 100.0f),
                              static_cast<int>(s.NeedlePosition.y * 100.0f)});
        }
      }
      const app::GameState end = app::ReadGameState();
      std::sort(times.begin(), times.end());
      double sum = 0;
      for (double t : times) sum += t;
      const auto* render = engine.GetSystem<engine::RenderSystem>();
      std::printf(
          "game_frame: game scene, doll %d (%s), part '%s' being sewn (%d points sewn, %d thread "
          "lines), needle seen at %zu places, headless\n",
          start.DollId, start.DollKey.c_str(), start.PartBeingSewn.c_str(), end.PointsSewn,
          end.LinesDrawn, needleSpots.size());
      if (!sewingThroughout)
        std::printf("  note: the part was not being sewn in every frame measured\n");
      std::printf(
          "  mean %.3f ms  median %.3f ms  p99 %.3f ms  max %.3f ms per frame (targets: mean <= 1, "
          "p99 <= 2)\n",
          sum / frames, times[times.size() / 2], Percentile(times, 99), times.back());
      std::printf("  heap allocations in %d steady frames: %lld (%.2f per frame, target 0)\n",
                  frames, allocations, static_cast<double>(allocations) / frames);
      std::printf("  draw list: %zu commands\n", render ? render->drawList().size() : 0);
    }
    engine.Quit();
  }
  std::filesystem::remove_all(dir);
  return status;
}
