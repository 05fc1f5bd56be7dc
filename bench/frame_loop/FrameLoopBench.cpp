// Cost of one frame of the frame loop with 10,000 active objects, each with
// a behaviour that updates, one that runs fixed steps and one running a task;
// and how many heap allocations a steady-state frame makes.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Goes up by one for each call of the operator new below, on whichever thread; main reads it on
// both sides of the measured frames and takes the difference.
std::atomic<long long> g_allocations{0};
}

// The standard array and nothrow forms forward to this one, so they are counted too. A request for
// zero bytes becomes one, because malloc(0) may return null and would then pass for exhausted
// memory.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct Mover : engine::Behaviour {
  float x = 0;
  void Update() override { x += engine::Time::deltaTime(); }
};

struct Physicsish : engine::Behaviour {
  float v = 0;
  void FixedUpdate() override { v += engine::Time::fixedDeltaTime(); }
};

struct Ticker : engine::Behaviour {
  int ticks = 0;
  void Start() override { StartTask(Run()); }
  // Never finishes: each pass suspends at the co_await, so the task begun in Start stays running
  // and its one coroutine frame serves all the later passes.
  engine::Task Run() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int objects = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int frames = 600;
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  for (int i = 0; i < objects; ++i) {
    auto* go = engine::GameObject::Create("Object");
    go->AddComponent<Mover>();
    go->AddComponent<Physicsish>();
    go->AddComponent<Ticker>();
  }
  // Warm up: Start runs, tasks begin, buffers reach their steady size.
  for (int i = 0; i < 10; ++i) engine.StepFrame(1.0 / 60.0);

  std::vector<double> times;
  // Taken before the counter is first read, so that push_back has no need to grow the vector, and
  // add to the count, while frames are measured.
  times.reserve(frames);
  const long long before = g_allocations.load();
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    engine.StepFrame(1.0 / 60.0);
    auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  const long long allocations = g_allocations.load() - before;
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf("frame_loop: %d objects x 3 behaviours (Update, FixedUpdate, running task)\n",
              objects);
  // The times are sorted by now, so a rank is just an index: of 600 frames the median is
  // times[300] and the p95 is times[570].
  std::printf(
      "  mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms per frame (target <= 1 ms)\n",
      sum / frames, times[frames / 2], times[frames * 95 / 100], times.back());
  std::printf("  heap allocations in %d steady-state frames: %lld (target 0)\n", frames,
              allocations);
  std::printf("  running tasks: %zu\n", engine.scheduler().runningCount());
  return 0;
}
