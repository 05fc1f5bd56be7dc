// Cost of one frame of the game scene with a doll on the table and the
// gameplay screen up, headless: CPU time per frame (mean and p99), heap
// allocations in steady frames, and the size of the frame's draw list.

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
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
// With GRIMSEW_BENCH_TRACE set, the allocations of one steady frame print
// their call stacks (to find what allocates).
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

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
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

    // Play, close the first clue, and let the table settle.
    std::string error;
    auto script = app::ParseInputScript(
        "wait 2\ntap @PlayButton\nwait until popups == PopupClue within 600\nwait 30\npress "
        "Escape\n"
        "wait until input == true\nwait until shown == 0\nwait 60\n",
        "bench", error);
    app::ScriptRunner& runner = app::ScriptRunner::Install(engine, std::move(*script));
    for (int i = 0; i < 2000 && !runner.finished(); ++i) engine.StepFrame(1.0 / 60.0);
    const app::GameState state = app::ReadGameState();
    if (runner.failed() || !state.DollOnTable || state.Screen != "MainGame") {
      std::printf("game_frame: the run did not reach a doll on the table: %s\n",
                  runner.failure().c_str());
      status = 1;
    } else {
      std::vector<double> times;
      times.reserve(frames);
      const long long before = g_allocations.load();
      for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.StepFrame(1.0 / 60.0);
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
      const long long allocations = g_allocations.load() - before;
      if (std::getenv("GRIMSEW_BENCH_TRACE")) {
        g_trace = true;
        engine.StepFrame(1.0 / 60.0);
        g_trace = false;
      }
      std::sort(times.begin(), times.end());
      double sum = 0;
      for (double t : times) sum += t;
      const auto* render = engine.GetSystem<engine::RenderSystem>();
      std::printf(
          "game_frame: game scene, doll %d (%s) on the table, gameplay screen up, headless\n",
          state.DollId, state.DollKey.c_str());
      std::printf(
          "  mean %.3f ms  median %.3f ms  p99 %.3f ms  max %.3f ms per frame (targets: mean <= 1, "
          "p99 <= 2)\n",
          sum / frames, times[frames / 2], times[frames * 99 / 100], times.back());
      std::printf("  heap allocations in %d steady frames: %lld (%.2f per frame, target 0)\n",
                  frames, allocations, static_cast<double>(allocations) / frames);
      std::printf("  draw list: %zu commands\n", render ? render->drawList().size() : 0);
    }
    engine.Quit();
  }
  std::filesystem::remove_all(dir);
  return status;
}
