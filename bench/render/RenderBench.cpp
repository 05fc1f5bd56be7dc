// One busy frame: 2,000 world sprites, 200 interface images and 50 texts on
// a 1920x1080 screen. Prints the CPU time to build and sort the draw list
// (with the heap allocations a steady frame makes) and the whole frame time
// through SDL's renderer on the offscreen driver.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
// Counts heap allocations by replacing the global operators new and delete, then measures one
// fixed scene in two passes, each with an engine of its own that is destroyed when the pass
// returns. The first pass times only the draw-list build and reads the counter around each build;
// the second times whole engine steps through the SDL backend. Both install rendering, build the
// scene, run a few unmeasured frames and only then start timing.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  // Relaxed order is enough because the counter is only a tally; no other data is published
  // through it.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// The sized forms ignore the size, since free needs only the pointer that malloc gave.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

using namespace engine;

namespace {

constexpr int SPRITES = 2000;
constexpr int IMAGES = 200;
constexpr int TEXTS = 50;

std::string Asset(const std::string& relative) {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/" + relative;
}

void BuildScene() {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();

  const std::shared_ptr<Sprite> art[] = {LoadSprite(Asset("test/Star.svg")),
                                         LoadSprite(Asset("test/Doll.svg")),
                                         LoadSprite(Asset("test/Ring.svg"))};
  // Sprites fill a grid of 50 columns by 40 rows: i = 1999 gives column 49 and row 39, so x = 9.22
  // and y = 4.94. Picture and sorting order cycle by 3 and 7, so creation order is not drawing
  // order and the sort has work to do.
  for (int i = 0; i < SPRITES; ++i) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition(
        {static_cast<float>(i % 50) * 0.38f - 9.4f, static_cast<float>(i / 50) * 0.26f - 5.2f, 0});
    go->transform()->SetLocalRotation(static_cast<float>(i % 36) * 10.0f);
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(art[i % 3]);
    sr->SetSortingOrder(i % 7);
    sr->SetAlpha(0.9f);
  }

  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<CanvasScaler>();
  canvasGo->AddComponent<Canvas>();
  auto panel = LoadSprite(Asset("test/Panel.svg"));
  for (int i = 0; i < IMAGES; ++i) {
    auto* go = GameObject::CreateUI("Image", canvasGo->transform());
    auto* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(
        {60.0f + static_cast<float>(i % 20) * 95.0f, 60.0f + static_cast<float>(i / 20) * 100.0f});
    rt->SetSizeDelta({80, 80});
    auto* img = go->AddComponent<Image>();
    img->SetSprite(i % 2 ? panel : art[0]);
    // The fill test below comes second and overrides this type: image 5 uses the panel picture but
    // ends up Filled, while image 7 stays Sliced.
    if (i % 2) img->SetType(Image::Type::Sliced);
    if (i % 5 == 0) {
      img->SetType(Image::Type::Filled);
      // Only multiples of 5 get here, so the amount runs from 0.30 (i = 0) to 0.75 (i = 45) and
      // then repeats.
      img->SetFillAmount(0.3f + 0.01f * static_cast<float>(i % 50));
    }
  }
  auto font = LoadFont(Asset("fonts/Carlito-Regular.ttf"));
  for (int i = 0; i < TEXTS; ++i) {
    auto* go = GameObject::CreateUI("Text", canvasGo->transform());
    auto* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(
        {200.0f + static_cast<float>(i % 5) * 380.0f, 100.0f + static_cast<float>(i / 5) * 100.0f});
    rt->SetSizeDelta({360, 90});
    auto* t = go->AddComponent<Text>();
    t->SetFont(font);
    t->SetFontSize(28);
    t->SetText("Merit <color=#e0b040ff>" + std::to_string(i * 17) + "</color> points, stitch on");
  }
}

// Takes a copy, so sorting leaves the caller's samples in frame order. The list must not be empty;
// with an even count the upper middle value is returned, index 100 of 200.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BuildListFigures() {
  Engine engine(std::make_unique<ManualClock>());
  render::Install(engine);
  BuildScene();
  auto& rs = *RenderSystem::Current();
  for (int i = 0; i < 5; ++i) engine.StepFrame(1.0 / 60);
  std::vector<double> times;
  long allocations = 0;
  for (int i = 0; i < 200; ++i) {
    const long before = g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    rs.BuildDrawList();
    const auto t1 = std::chrono::steady_clock::now();
    // Read before push_back, so the growth of the times vector is not counted as the renderer's.
    allocations += g_allocations.load() - before;
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::printf(
      "draw list build+sort: median %.3f ms, best %.3f ms over 200 frames; %zu commands, %zu "
      "vertices\n",
      Median(times), *std::min_element(times.begin(), times.end()), rs.drawList().size(),
      rs.drawList().vertices().size());
  std::printf("heap allocations in steady-state builds: %ld over 200 frames\n", allocations);
}

void SdlFrameFigures() {
  Engine engine(std::make_unique<ManualClock>());
  WindowOptions options;
  options.width = 1920;
  options.height = 1080;
  options.hidden = true;
  // With vsync on, a frame could wait for the display, and that wait would be timed as work.
  options.vsync = false;
  options.highDpi = false;
  options.offscreen = std::getenv("DISPLAY") == nullptr;
  if (!render::Install(engine, {.backend = engine::Backend::Sdl, .window = options}).hasDevice()) {
    std::printf("SDL frame: no SDL renderer available\n");
    return;
  }
  BuildScene();
  auto& rs = *RenderSystem::Current();
  auto* sdl = dynamic_cast<SdlRenderer*>(&rs.backend());
  for (int i = 0; i < 5; ++i) engine.StepFrame(1.0 / 60);
  // Taken after the warm-up frames, so the difference printed at the end covers the 30 timed
  // frames alone.
  const uint64_t rastersBefore = sdl ? sdl->rasterizations() : 0;
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.StepFrame(1.0 / 60);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Zeroed so that the name stays null, and prints as "?", when the backend is not the SDL one.
  SDL_RendererInfo info{};
  if (sdl) SDL_GetRendererInfo(sdl->handle(), &info);
  std::printf(
      "whole frame through SDL (%s renderer, %s driver): median %.2f ms, best %.2f ms over 30 "
      "frames\n",
      info.name ? info.name : "?", SDL_GetCurrentVideoDriver(), Median(times),
      *std::min_element(times.begin(), times.end()));
  std::printf("SVG rasterizations in steady-state frames: %llu (%llu at warm-up)\n",
              static_cast<unsigned long long>(sdl ? sdl->rasterizations() - rastersBefore : 0),
              static_cast<unsigned long long>(rastersBefore));
}

}  // namespace

int main() {
  Log::SetLevel(LogLevel::Warning);
  std::printf("scene: %d sprites, %d images, %d texts at 1920x1080\n", SPRITES, IMAGES, TEXTS);
  BuildListFigures();
  SdlFrameFigures();
  return 0;
}
