// The same 2,000-sprite frame drawn twice in one run on one SDL renderer: once
// through our renderer (a whole engine frame: transforms, draw list, batching,
// present) and once by a minimal loop of direct SDL calls a hand-written game
// would make (one textured, rotated copy per sprite, pre-sorted, textures made
// up front). Prints both and their ratio beside the target of 1.2, for the
// frame with its sprites turned and again with every sprite upright.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int SPRITES = 2000;
constexpr int FRAMES = 20;
constexpr int WARM_UP = 3;
constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr float SCALE = 0.5f;
constexpr float ALPHA = 0.9f;
constexpr float PIXELS_PER_UNIT = 100.0f;  // the sprites' own and, at 1080 rows, the camera's
constexpr double TARGET_RATIO = 1.2;

const char* const ART[] = {"test/Star.svg", "test/Doll.svg", "test/Ring.svg"};
constexpr int ART_COUNT = 3;

std::string Asset(const std::string& relative) {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/" + relative;
}

// One sprite of the frame, in world units; both loops place it from these.
struct Placement {
  float x, y, degrees;
  int art, order;
};

std::vector<Placement> Layout() {
  std::vector<Placement> out;
  for (int i = 0; i < SPRITES; ++i)
    out.push_back({static_cast<float>(i % 50) * 0.38f - 9.4f,
                   static_cast<float>(i / 50) * 0.26f - 5.2f, static_cast<float>(i % 36) * 10.0f,
                   i % ART_COUNT, i % 7});
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class Draw>
std::vector<double> TimeFrames(Draw draw) {
  for (int i = 0; i < WARM_UP; ++i) draw();
  std::vector<double> times;
  for (int i = 0; i < FRAMES; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    draw();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return times;
}

std::vector<Transform*> BuildScene(const std::vector<Placement>& layout) {
  std::vector<Transform*> transforms;
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  std::vector<std::shared_ptr<Sprite>> art;
  for (const char* file : ART) art.push_back(LoadSprite(Asset(file)));
  for (const Placement& p : layout) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition({p.x, p.y, 0});
    go->transform()->SetLocalRotation(p.degrees);
    transforms.push_back(go->transform());
    go->transform()->SetLocalScale({SCALE, SCALE, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(art[static_cast<size_t>(p.art)]);
    sr->SetSortingOrder(p.order);
    sr->SetAlpha(ALPHA);
  }
  return transforms;
}

// What a hand-written SDL game keeps: a texture per picture at its drawn size,
// and its sprites in drawing order.
struct RawFrame {
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_FRect> sizes;
  std::vector<Placement> sprites;

  bool Prepare(SDL_Renderer* r, std::vector<Placement> layout) {
    renderer = r;
    for (const char* file : ART) {
      SDL_RWops* rw = SDL_RWFromFile(Asset(file).c_str(), "rb");
      SDL_Surface* native = rw ? IMG_LoadSVG_RW(rw) : nullptr;
      if (rw) SDL_RWseek(rw, 0, RW_SEEK_SET);
      const int w = native ? static_cast<int>(static_cast<float>(native->w) * SCALE) : 0;
      const int h = native ? static_cast<int>(static_cast<float>(native->h) * SCALE) : 0;
      SDL_Surface* sized = native ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
      if (native) SDL_FreeSurface(native);
      if (rw) SDL_RWclose(rw);
      SDL_Texture* t = sized ? SDL_CreateTextureFromSurface(renderer, sized) : nullptr;
      if (sized) SDL_FreeSurface(sized);
      if (!t) return false;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(ALPHA * 255.0f + 0.5f));
      textures.push_back(t);
      sizes.push_back({0, 0, static_cast<float>(w), static_cast<float>(h)});
    }
    std::stable_sort(layout.begin(), layout.end(),
                     [](const Placement& a, const Placement& b) { return a.order < b.order; });
    sprites = std::move(layout);
    return true;
  }

  void Draw() const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Placement& p : sprites) {
      const SDL_FRect& size = sizes[static_cast<size_t>(p.art)];
      const SDL_FRect dst{static_cast<float>(WIDTH) * 0.5f + p.x * PIXELS_PER_UNIT - size.w * 0.5f,
                          static_cast<float>(HEIGHT) * 0.5f - p.y * PIXELS_PER_UNIT - size.h * 0.5f,
                          size.w, size.h};
      // World rotation turns counter-clockwise with y up; SDL's turns clockwise with y down.
      SDL_RenderCopyExF(renderer, textures[static_cast<size_t>(p.art)], nullptr, &dst, -p.degrees,
                        nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
  }

  ~RawFrame() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  }
};

}  // namespace

int main() {
  Log::SetLevel(LogLevel::Warning);
  Engine engine(std::make_unique<ManualClock>());
  WindowOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.hidden = true;
  options.vsync = false;
  options.highDpi = false;
  options.offscreen = std::getenv("DISPLAY") == nullptr;
  if (!render::Install(engine, {.backend = engine::Backend::Sdl, .window = options}).hasDevice()) {
    std::printf("renderer vs raw SDL: no SDL renderer available; not measured\n");
    return 0;
  }
  auto* sdl = dynamic_cast<SdlRenderer*>(&RenderSystem::Current()->backend());
  if (!sdl) {
    std::printf("renderer vs raw SDL: the SDL backend did not install; not measured\n");
    return 0;
  }
  const std::vector<Placement> layout = Layout();
  const std::vector<Transform*> transforms = BuildScene(layout);
  RawFrame raw;
  if (!raw.Prepare(sdl->handle(), layout)) {
    std::printf("renderer vs raw SDL: cannot make the raw loop's textures: %s\n", SDL_GetError());
    return 0;
  }

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl->handle(), &info);
  std::printf(
      "frame: %d translucent sprites of %d pictures at %dx%d, %s renderer on the '%s' "
      "video driver\n",
      SPRITES, ART_COUNT, WIDTH, HEIGHT, info.name ? info.name : "?", SDL_GetCurrentVideoDriver());

  // Frame by frame in turn, so a busy moment of a shared machine falls on
  // both sides alike rather than on one block of frames.
  auto compare = [&](const char* label) {
    std::vector<double> ours, direct;
    TimeFrames([&] { engine.StepFrame(1.0 / 60); });
    TimeFrames([&] { raw.Draw(); });
    for (int frame = 0; frame < 3 * FRAMES; ++frame) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.StepFrame(1.0 / 60);
      const auto t1 = std::chrono::steady_clock::now();
      raw.Draw();
      const auto t2 = std::chrono::steady_clock::now();
      ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      direct.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double oursMs = Median(ours), rawMs = Median(direct), ratio = oursMs / rawMs;
    std::printf(
        "%s: our renderer median %.2f ms (best %.2f), raw SDL loop median %.2f ms (best "
        "%.2f) over %zu frames each\n",
        label, oursMs, *std::min_element(ours.begin(), ours.end()), rawMs,
        *std::min_element(direct.begin(), direct.end()), ours.size());
    // The best frames show each side's cost with the least of a busy machine in it.
    const double bestRatio = *std::min_element(ours.begin(), ours.end()) /
                             *std::min_element(direct.begin(), direct.end());
    std::printf(
        "renderer vs raw SDL (%s): ratio %.2f of medians, %.2f of best frames (target at most "
        "%.1f)%s\n",
        label, ratio, bestRatio, TARGET_RATIO, ratio <= TARGET_RATIO ? "" : "  [over target]");
  };
  compare("rotated sprites");
  // The same frame with every sprite upright: both sides then draw plain texture copies, which
  // shows what our own work costs apart from how SDL fills rotated pictures.
  for (Transform* t : transforms) t->SetLocalRotation(0);
  for (Placement& p : raw.sprites) p.degrees = 0;
  compare("upright sprites");
  return 0;
}
