#include "engine/core/GameObject.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr float SCALE = 0.5f;
constexpr float ALPHA = 0.9f;
constexpr float PIXELS_PER_UNIT = 100.0f;
const char* const ART[] = {"test/Star.svg", "test/Doll.svg", "test/Ring.svg"};

std::string Asset(const std::string& relative) {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/" + relative;
}

struct Placement {
  float x, y, degrees;
  int art;
  bool mirrored;
};

// Turned, mirrored and upright pictures over the whole screen, some reaching
// past its edges (those go the triangle way). Places in binary fractions, so
// the direct loop's own arithmetic is exact.
std::vector<Placement> Layout() {
  std::vector<Placement> out;
  for (int i = 0; i < 120; ++i)
    out.push_back({static_cast<float>(i % 12) * 1.625f - 9.25f,
                   static_cast<float>(i / 12) * 1.125f - 5.25f, static_cast<float>(i % 36) * 10.0f,
                   i % 3, i % 5 == 4});
  return out;
}

// What a hand-written SDL program draws for the same pictures: one texture
// per picture at its drawn size, one SDL_RenderCopyEx each.
bool DrawDirect(SDL_Renderer* r, const std::vector<Placement>& layout) {
  std::vector<SDL_Texture*> textures;
  bool ok = true;
  for (const char* file : ART) {
    SDL_RWops* rw = SDL_RWFromFile(Asset(file).c_str(), "rb");
    SDL_Surface* native = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    SDL_Surface* sized = nullptr;
    if (native) {
      SDL_RWseek(rw, 0, RW_SEEK_SET);
      sized = IMG_LoadSizedSVG_RW(rw, static_cast<int>(static_cast<float>(native->w) * SCALE),
                                  static_cast<int>(static_cast<float>(native->h) * SCALE));
      SDL_FreeSurface(native);
    }
    if (rw) SDL_RWclose(rw);
    SDL_Texture* t = sized ? SDL_CreateTextureFromSurface(r, sized) : nullptr;
    if (sized) SDL_FreeSurface(sized);
    ok = ok && t;
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(ALPHA * 255.0f)));
    }
    textures.push_back(t);
  }
  if (ok) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Placement& p : layout) {
      SDL_Texture* t = textures[static_cast<size_t>(p.art)];
      int w = 0, h = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      const SDL_FRect dst{
          static_cast<float>(WIDTH) * 0.5f + p.x * PIXELS_PER_UNIT - static_cast<float>(w) * 0.5f,
          static_cast<float>(HEIGHT) * 0.5f - p.y * PIXELS_PER_UNIT - static_cast<float>(h) * 0.5f,
          static_cast<float>(w), static_cast<float>(h)};
      // The world turns counter-clockwise with y up, SDL clockwise with y down.
      SDL_RenderCopyExF(r, t, nullptr, &dst, -p.degrees, nullptr,
                        p.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
  }
  for (SDL_Texture* t : textures)
    if (t) SDL_DestroyTexture(t);
  return ok;
}

class TurnedCopyTest : public testing_support::EngineFixture {
 protected:
  bool Install() {
    WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.hidden = true;
    options.offscreen = true;
    options.vsync = false;
    options.highDpi = false;
    if (!render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = options})
             .hasDevice())
      return false;
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    return true;
  }

  // The frame as drawn now, in ABGR8888; none when it cannot be read.
  SDL_Surface* Frame() {
    Step(1);
    const auto file = std::filesystem::temp_directory_path() /
                      ("grimsew-turned-" + std::to_string(::getpid()) + ".png");
    if (!RenderSystem::Current()->SaveScreenshot(file.string())) return nullptr;
    SDL_Surface* saved = IMG_Load(file.string().c_str());
    std::filesystem::remove(file);
    if (!saved) return nullptr;
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(saved);
    return frame;
  }
};

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Turned pictures on the software renderer are drawn as SDL itself turns a
// texture: the frame matches a plain loop of SDL calls nearly pixel for pixel.
TEST_F(TurnedCopyTest, TurnedPicturesLookAsDirectSdlCopiesDrawThem) {
  if (!Install()) GTEST_SKIP() << "no SDL renderer on this machine";
  auto* sdl = dynamic_cast<SdlRenderer*>(&RenderSystem::Current()->backend());
  ASSERT_NE(sdl, nullptr);
  std::vector<std::shared_ptr<Sprite>> art;
  for (const char* file : ART) art.push_back(LoadSprite(Asset(file)));
  const std::vector<Placement> layout = Layout();
  for (const Placement& p : layout) {
    auto* go = GameObject::Create("Picture");
    go->transform()->SetPosition({p.x, p.y, 0});
    go->transform()->SetLocalRotation(p.degrees);
    go->transform()->SetLocalScale({p.mirrored ? -SCALE : SCALE, SCALE, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(art[static_cast<size_t>(p.art)]);
    sr->SetAlpha(ALPHA);
  }
  SDL_Surface* ours = Frame();
  ASSERT_NE(ours, nullptr);

  ASSERT_TRUE(DrawDirect(sdl->handle(), layout));
  std::vector<Uint32> direct(static_cast<size_t>(WIDTH) * HEIGHT);
  ASSERT_EQ(SDL_RenderReadPixels(sdl->handle(), nullptr, SDL_PIXELFORMAT_ABGR8888, direct.data(),
                                 WIDTH * 4),
            0);
  ASSERT_EQ(ours->w, WIDTH);
  ASSERT_EQ(ours->h, HEIGHT);

  long drawn = 0, differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const Uint32 a = Pixel(ours, x, y);
      const Uint32 b = direct[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)];
      if ((a & 0xFFFFFF) != 0 || (b & 0xFFFFFF) != 0) ++drawn;
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
      if (worst > 24) ++differing;
    }
  SDL_FreeSurface(ours);
  ASSERT_GT(drawn, WIDTH * HEIGHT / 10) << "the pictures were not drawn";
  EXPECT_LT(static_cast<double>(differing) / static_cast<double>(drawn), 0.01)
      << differing << " of " << drawn << " drawn pixels differ";
}

// Turned copies sample the nearest texel and upright ones scale smoothly,
// though both read the same texture in one frame: an upright picture drawn
// before or after a turned one looks as it does alone.
TEST_F(TurnedCopyTest, UprightCopiesStaySmoothBesideTurnedOnesOfTheSameTexture) {
  if (!Install()) GTEST_SKIP() << "no SDL renderer on this machine";
  const auto doll = LoadSprite(Asset("test/Doll.svg"));
  // Drawn a little under the raster's size, so the upright copies scale; the
  // turned one at that size, so all three share the texture.
  auto make = [&](float x, float scale, float degrees, int order) {
    auto* go = GameObject::Create("Picture");
    go->transform()->SetPosition({x, 0, 0});
    go->transform()->SetLocalRotation(degrees);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(doll);
    sr->SetSortingOrder(order);
    return go;
  };
  make(-6, 0.45f, 0, 0);
  GameObject* turned = make(-2, 0.5f, 30, 1);
  make(2, 0.45f, 0, 2);
  GameObject* turnedLast = make(6, 0.5f, -50, 3);
  SDL_Surface* together = Frame();
  ASSERT_NE(together, nullptr);
  turned->SetActive(false);
  turnedLast->SetActive(false);
  SDL_Surface* alone = Frame();
  ASSERT_NE(alone, nullptr);

  long drawn = 0, differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      // Where the turned ones are.
      if ((x > 600 && x < 1000) || x > 1400) continue;
      const Uint32 a = Pixel(together, x, y), b = Pixel(alone, x, y);
      if ((a & 0xFFFFFF) != 0) ++drawn;
      if (a != b) ++differing;
    }
  SDL_FreeSurface(together);
  SDL_FreeSurface(alone);
  ASSERT_GT(drawn, 1000) << "the upright pictures were not drawn";
  EXPECT_EQ(differing, 0) << "of " << drawn << " drawn pixels";
}

}  // namespace
