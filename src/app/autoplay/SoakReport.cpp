/*
 * Counts rendered frames and prints one line of resource figures after each 3600 of them. The
 * sample is taken from the process, the current world, the scheduler and the pools at that
 * instant, but textures are watched on every frame so the line can carry their peak. That peak
 * starts again from zero after each line.
 */
#include "app/autoplay/SoakReport.h"

#include "app/driver/GameStateView.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

size_t ResidentKiB() {
  // The second figure of statm is the resident set, in pages.
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  if (read != 2) return 0;
  // statm counts pages, so 45000 pages of 4096 bytes come out as 180000 KiB.
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

// Adds free and used items, so an item moving between the two lists leaves the sum alone and only
// newly made items raise it. A world without the pool counts as 0.
template <class Pool>
size_t Made() {
  auto* pool = engine::FindObjectOfType<Pool>(true);
  return pool ? pool->m_freeList.size() + pool->m_usedList.size() : 0;
}

}  // namespace

SoakSample TakeSoakSample(engine::Engine& engine, int minute) {
  SoakSample sample;
  sample.Minute = minute;
  sample.ResidentKiB = ResidentKiB();
  sample.Objects = engine::World::Current().objectCount();
  sample.Tasks = engine.scheduler().runningCount();
  sample.Pooled = Made<Velmo::SewPointPooler>() + Made<Velmo::SewStringLinePooler>() +
                  Made<Velmo::DollPartButtonPooler>();
  sample.Finished = GameFinished(ReadGameState());
  if (auto* render = engine::RenderSystem::Current())
    sample.TextureKiB = render->backend().textures().bytes / 1024;
  return sample;
}

std::string Describe(const SoakSample& s) {
  return fmt::format(
      "soak: minute {}, rss {} KiB, objects {}, tasks {}, pooled {}, finished {}, textures {} KiB",
      s.Minute, s.ResidentKiB, s.Objects, s.Tasks, s.Pooled, s.Finished ? "yes" : "no",
      s.TextureKiB);
}

SoakReport& SoakReport::Install(engine::Engine& engine) {
  return engine.AddSystem<SoakReport>(engine);
}

void SoakReport::OnRender() {
  if (auto* render = engine::RenderSystem::Current())
    _textureBytes = std::max(_textureBytes, render->backend().textures().bytes);
  // The counter is raised first, so the first line comes at frame 3600 as minute 1.
  if (++_frame % FRAMES_PER_MINUTE != 0) return;
  SoakSample sample = TakeSoakSample(_engine, _frame / FRAMES_PER_MINUTE);
  sample.TextureKiB = std::max(sample.TextureKiB, _textureBytes / 1024);
  _textureBytes = 0;
  std::printf("%s\n", Describe(sample).c_str());
  // Flushed at once so that a piped log has the line even if the run is killed later.
  std::fflush(stdout);
}

}  // namespace app
