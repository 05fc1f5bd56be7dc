// The SDL renderer's textures: counted, kept under the budget and under the
// largest texture side, released with their sprites, made again when a
// dropped one is drawn, and made ahead of need when a sprite is loaded.

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr size_t MIB = 1024 * 1024;

using Rgb = std::array<int, 3>;

class TextureBudgetTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("grimsew_texture_budget_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Settings::Get().ResetOverrides();
    std::error_code ec;
    if (!std::getenv("GRIMSEW_SCREENSHOT_DIR")) std::filesystem::remove_all(_dir, ec);
  }

  // Opens an offscreen window of `width` by `height` with the render
  // settings given; false when this machine has no SDL renderer.
  bool Open(int width, int height, std::vector<std::pair<const char*, std::string>> settings = {}) {
    for (auto& [key, value] : settings) Settings::Get().Set(key, value);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.highDpi = false;
    options.offscreen = std::getenv("DISPLAY") == nullptr;
    options.vsync = false;
    if (!render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = options})
             .hasDevice()) {
      if (const char* wanted = std::getenv("GRIMSEW_TEST_RENDERER"))
        ADD_FAILURE() << "the " << wanted << " renderer could not be made";
      return false;
    }
    _sdl = dynamic_cast<SdlRenderer*>(&RenderSystem::Current()->backend());
    // A run meant for one renderer must not pass on another.
    if (const char* wanted = std::getenv("GRIMSEW_TEST_RENDERER")) {
      SDL_RendererInfo info{};
      EXPECT_EQ(SDL_GetRendererInfo(_sdl->handle(), &info), 0);
      EXPECT_STREQ(info.name, wanted);
    }
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
    _canvas = GameObject::CreateUI("Canvas");
    _canvas->AddComponent<CanvasScaler>();
    _canvas->AddComponent<Canvas>();
    return _sdl != nullptr;
  }

  // Flat art of `width` by `height` design pixels in four quadrants: red and
  // green above, blue and white below; `tint` shifts the white one so each
  // file is different art.
  std::string WriteQuadrants(const std::string& name, int width, int height, int tint = 255) {
    const std::string path = (_dir / (name + ".svg")).string();
    std::ofstream out(path);
    const int w = width / 2, h = height / 2;
    char white[8];
    std::snprintf(white, sizeof white, "#ffff%02x", tint);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\">"
        << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"#ff0000\"/>"
        << "<rect x=\"" << w << "\" y=\"0\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"#00ff00\"/>"
        << "<rect x=\"0\" y=\"" << h << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"#0000ff\"/>"
        << "<rect x=\"" << w << "\" y=\"" << h << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"" << white << "\"/></svg>";
    return path;
  }

  // Quadrants under `layers` translucent sheets, each over the whole art:
  // art that takes the rasterizer a while at full size.
  std::string WriteBusy(const std::string& name, int width, int height, int layers) {
    const std::string path = (_dir / (name + ".svg")).string();
    std::ofstream out(path);
    const int w = width / 2, h = height / 2;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\">";
    const char* fills[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
    for (int q = 0; q < 4; ++q)
      out << "<rect x=\"" << (q % 2) * w << "\" y=\"" << (q / 2) * h << "\" width=\"" << w
          << "\" height=\"" << h << "\" fill=\"" << fills[q] << "\"/>";
    for (int i = 0; i < layers; ++i)
      out << "<ellipse cx=\"" << w << "\" cy=\"" << h << "\" rx=\"" << w + i << "\" ry=\"" << h + i
          << "\" fill=\"#808080\" fill-opacity=\"0.001\"/>";
    out << "</svg>";
    return path;
  }

  // A full-screen image of `sprite`.
  GameObject* Backdrop(const std::shared_ptr<Sprite>& sprite) {
    auto* go = GameObject::CreateUI("Backdrop", _canvas->transform());
    go->rectTransform()->SetAnchors({0, 0}, {1, 1});
    go->rectTransform()->SetSizeDelta({0, 0});
    go->AddComponent<Image>()->SetSprite(sprite);
    return go;
  }

  // The frame as a picture: pixel(x, y) from the top left.
  struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() { SDL_FreeSurface(surface); }
    Rgb pixel(int x, int y) const {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
  };
  std::unique_ptr<Picture> Shot(const std::string& name) {
    const std::string path = (_dir / (name + ".png")).string();
    if (!render::SaveScreenshot(path)) return nullptr;
    SDL_Surface* png = IMG_Load(path.c_str());
    if (!png) return nullptr;
    auto picture = std::make_unique<Picture>();
    picture->surface = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(png);
    return picture;
  }

  // Frames with every rasterization they asked for finished in between, as
  // a few frames later on a running game.
  void Settle(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      Step();
      _sdl->FinishRasterizing();
    }
    Step();
  }

  std::filesystem::path _dir;
  SdlRenderer* _sdl = nullptr;
  GameObject* _canvas = nullptr;
};

void ExpectNear(const Rgb& got, const Rgb& want, const char* where) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 8) << where << " channel " << c;
}

// A television's screen with textures held to 2048 px a side: a full-screen
// backdrop, a wide table-like picture and a zoomed sprite are all drawn
// from smaller rasters, and the screen shows what it would at full size.
TEST_F(TextureBudgetTest, NoTextureExceedsALoweredLimitAt4KAndTheScreenStillMatches) {
  if (!Open(3840, 2160, {{render::RenderSettings::MAX_TEXTURE_SIZE, "2048"}}))
    GTEST_SKIP() << "no SDL renderer on this machine";
  ASSERT_EQ(Screen::width(), 3840);
  EXPECT_EQ(_sdl->maxTextureSize(), 2048);
  auto backdrop = LoadSprite(WriteQuadrants("Backdrop", 1920, 1080));
  auto wide = LoadSprite(WriteQuadrants("Wide", 2400, 820, 0));
  auto zoomed = LoadSprite(WriteQuadrants("Zoomed", 400, 300, 128));
  // The backdrop behind the world's sprites fills the screen, as the
  // game's backdrops do (interface canvases draw over the world).
  auto* back = GameObject::Create("Backdrop");
  back->AddComponent<SpriteRenderer>()->SetSprite(backdrop);
  // The wide picture along the bottom, 2400 design pixels (4800 px) wide.
  auto* table = GameObject::Create("Table");
  table->transform()->SetPosition({0, -4.0f, 0});
  table->AddComponent<SpriteRenderer>()->SetSprite(wide);
  table->GetComponent<SpriteRenderer>()->SetSortingOrder(1);
  // A small picture zoomed four times (3200 by 2400 px, taller than the
  // screen), its centre on the screen's centre.
  auto* part = GameObject::Create("Part");
  part->transform()->SetLocalScale({4, 4, 1});
  part->AddComponent<SpriteRenderer>()->SetSprite(zoomed);
  part->GetComponent<SpriteRenderer>()->SetSortingOrder(2);
  auto* caption = GameObject::CreateUI("Caption", _canvas->transform());
  caption->rectTransform()->SetAnchors({0, 1}, {1, 1});
  caption->rectTransform()->SetAnchoredPosition({0, -60});
  caption->rectTransform()->SetSizeDelta({0, 100});
  auto* text = caption->AddComponent<Text>();
  text->SetFontSize(80);
  text->SetText("Stitched at 2048");
  Settle();

  const auto sizes = _sdl->textureSizes();
  ASSERT_FALSE(sizes.empty());
  for (const SDL_Point& s : sizes) {
    EXPECT_LE(s.x, 2048);
    EXPECT_LE(s.y, 2048);
  }
  EXPECT_LE(_sdl->textures().peakBytes, _sdl->textures().budgetBytes);

  auto shot = Shot("limited");
  ASSERT_TRUE(shot && shot->surface);
  ASSERT_EQ(shot->surface->w, 3840);
  // The zoomed part's quadrants around the centre (3200 by 2400 px, more
  // than the screen's height).
  ExpectNear(shot->pixel(1920 - 400, 1080 - 400), {255, 0, 0}, "zoomed, top left");
  ExpectNear(shot->pixel(1920 + 400, 1080 - 400), {0, 255, 0}, "zoomed, top right");
  ExpectNear(shot->pixel(1920 - 400, 1080 + 400), {0, 0, 255}, "zoomed, bottom left");
  ExpectNear(shot->pixel(1920 + 400, 1080 + 400), {255, 255, 128}, "zoomed, bottom right");
  // The backdrop's quadrants beyond the part's edges.
  ExpectNear(shot->pixel(60, 400), {255, 0, 0}, "backdrop, top left");
  ExpectNear(shot->pixel(3780, 400), {0, 255, 0}, "backdrop, top right");
  // The wide picture's lower half runs off the bottom: blue, then yellow.
  ExpectNear(shot->pixel(60, 2100), {0, 0, 255}, "wide, bottom left");
  ExpectNear(shot->pixel(3780, 2100), {255, 255, 0}, "wide, bottom right");
  // The part's right edge, over the wide picture's green, stays where a
  // full-size raster puts it: an upscaled one moves it a pixel or two.
  int edge = -1;
  for (int x = 3420; x < 3620; ++x)
    if (shot->pixel(x, 1480)[0] > 200 && shot->pixel(x + 1, 1480)[0] <= 200) edge = x + 1;
  EXPECT_NEAR(edge, 1920 + 1600, 3);
}

// Distinct full-screen pictures shown in turn under a small budget: the
// total never passes it, the oldest go first, and one drawn again after it
// was dropped is rasterized again and shows its own art, not a stand-in.
TEST_F(TextureBudgetTest, TexturesStayUnderTheBudgetAndADroppedRasterIsMadeAgain) {
  if (!Open(960, 540, {{render::RenderSettings::TEXTURE_BUDGET_MIB, "8"}}))
    GTEST_SKIP() << "no SDL renderer on this machine";
  EXPECT_EQ(_sdl->textures().budgetBytes, 8 * MIB);
  std::vector<std::shared_ptr<Sprite>> art;
  std::vector<GameObject*> shown;
  for (int i = 0; i < 8; ++i) {
    art.push_back(LoadSprite(WriteQuadrants("Art" + std::to_string(i), 1920, 1080, 40 + 20 * i)));
    shown.push_back(Backdrop(art.back()));
    shown.back()->SetActive(false);
  }
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 8; ++i) {
      for (int k = 0; k < 8; ++k) shown[static_cast<size_t>(k)]->SetActive(k == i);
      Settle(1);
      SCOPED_TRACE("picture " + std::to_string(i) + ", round " + std::to_string(round));
      EXPECT_LE(_sdl->textures().bytes, 8 * MIB);
    }
  const TextureFigures figures = _sdl->textures();
  EXPECT_LE(figures.peakBytes, 8 * MIB + 3 * MIB) << "at most one frame's picture over";
  EXPECT_GT(figures.evictions, 0u);

  // Picture 0 went long ago; drawn again it is made again.
  const uint64_t before = _sdl->rasterizations();
  for (int k = 0; k < 8; ++k) shown[static_cast<size_t>(k)]->SetActive(k == 0);
  Step();
  EXPECT_GT(_sdl->rasterizations(), before);
  auto shot = Shot("again");
  ASSERT_TRUE(shot && shot->surface);
  ExpectNear(shot->pixel(700, 400), {255, 255, 40}, "picture 0, bottom right");
  ExpectNear(shot->pixel(200, 100), {255, 0, 0}, "picture 0, top left");
}

// A freed sprite takes its rasters with it, at once, not when the budget
// needs the room; a sprite just loaded is rasterized before it is first
// drawn, at the size the screen shows it, so its first frame makes none.
TEST_F(TextureBudgetTest, FreedSpritesReleaseTheirRastersAndLoadedOnesAreMadeAhead) {
  if (!Open(960, 540)) GTEST_SKIP() << "no SDL renderer on this machine";
  Settle(1);
  const size_t empty = _sdl->textures().bytes;

  auto sprite = LoadSprite(WriteQuadrants("Ahead", 1920, 1080));
  _sdl->FinishRasterizing();
  Step();
  const uint64_t made = _sdl->rasterizations();
  EXPECT_EQ(made, 1u) << "rasterized once, ahead of need";
  auto* go = Backdrop(sprite);
  Settle(1);
  EXPECT_EQ(_sdl->rasterizations(), made) << "the first frame drew what was made ahead";
  EXPECT_GE(_sdl->textures().bytes, empty + 960 * 540 * 4);

  engine::Destroy(go);
  Step();
  sprite.reset();
  Step();
  EXPECT_EQ(_sdl->textures().bytes, empty);
}

// Soft art told to keep a quarter of its detail is rasterized at a quarter
// of its size on screen, in the world and on a canvas alike, and still
// covers the same pixels.
TEST_F(TextureBudgetTest, SoftArtIsRasterizedAtTheShareOfItsSizeItIsToldToKeep) {
  if (!Open(960, 540)) GTEST_SKIP() << "no SDL renderer on this machine";
  auto smallest = [&] {
    int w = 1 << 30;
    for (const SDL_Point& s : _sdl->textureSizes()) w = std::min(w, s.x);
    return w;
  };
  auto glow = LoadSprite(WriteQuadrants("Glow", 1920, 1080, 32));
  auto* shown = Backdrop(glow);
  shown->GetComponent<Image>()->SetDetail(0.25f);
  Settle();
  EXPECT_LE(smallest(), 960 / 4 + 8) << "a quarter of the 960 px it covers";
  auto shot = Shot("soft");
  ASSERT_TRUE(shot && shot->surface);
  ExpectNear(shot->pixel(200, 100), {255, 0, 0}, "its top left");
  ExpectNear(shot->pixel(760, 440), {255, 255, 32}, "its bottom right");
  engine::Destroy(shown);
  glow.reset();
  Settle();

  auto stain = LoadSprite(WriteQuadrants("Stain", 400, 300, 64));
  auto* renderer = GameObject::Create("Stain")->AddComponent<SpriteRenderer>();
  renderer->SetSprite(stain);
  Settle();
  const int full = smallest();
  renderer->SetDetail(0.25f);
  Settle(12);  // a change of size settles before its own raster is made
  EXPECT_LE(smallest(), full / 4 + 4) << "the world sprite's raster, against " << full << " px";
}

// A scene loads a story's pictures together, more than the workers are
// given at once: the rest are made as those are taken in, so each page
// shows a picture made ahead when its turn comes.
TEST_F(TextureBudgetTest, PicturesLoadedTogetherAreAllMadeAheadInTurn) {
  if (!Open(960, 540)) GTEST_SKIP() << "no SDL renderer on this machine";
  Settle(1);
  std::vector<std::shared_ptr<Sprite>> pages;
  for (int i = 0; i < 5; ++i)
    pages.push_back(LoadSprite(WriteQuadrants("Page" + std::to_string(i), 1920, 1080, 40 * i)));
  for (int i = 0; i < 8; ++i) {
    _sdl->FinishRasterizing();
    Step();
  }
  const uint64_t made = _sdl->rasterizations();
  EXPECT_EQ(made, pages.size()) << "each page once, ahead of need";
  for (const auto& page : pages) {
    auto* shown = Backdrop(page);
    Step();
    engine::Destroy(shown);
  }
  EXPECT_EQ(_sdl->rasterizations(), made) << "every page was shown from what was made ahead";
}

// The camera zooming onto a part, as the game does when one is sewn: on
// the way the part and the backdrop are drawn from rasters they already
// have, scaled, instead of a raster at every size step (each frame's work
// is finished before the next, so every size asked for would be made).
// Once the zoom settles each is made at its own size, and the screen shows
// the part's edges where a raster at full size puts them.
TEST_F(TextureBudgetTest, AZoomDrawsHeldRastersOnItsWayAndMakesEachSizeOnceItSettles) {
  if (!Open(960, 540)) GTEST_SKIP() << "no SDL renderer on this machine";
  auto* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  auto backdrop = LoadSprite(WriteQuadrants("Backdrop", 1920, 1080));
  auto art = LoadSprite(WriteQuadrants("Part", 400, 300, 128));
  GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>()->SetSprite(backdrop);
  auto* part = GameObject::Create("Part");
  part->AddComponent<SpriteRenderer>()->SetSprite(art);
  part->GetComponent<SpriteRenderer>()->SetSortingOrder(1);
  Settle();
  const uint64_t atRest = _sdl->rasterizations();

  struct Zoom {
    const char* name;
    float from, to;
    int frames;
    // Rasterizations on the way, at most (a camera zoom of more than one
    // and a half times may make one more size for each sprite).
    uint64_t onTheWay;
  };
  // Each zoom spans six to nine quarter-octave steps for the two sprites.
  const Zoom zooms[] = {{"in", 5.4f, 2.25f, 45, 2}, {"out", 2.25f, 5.4f, 45, 0}};
  for (const Zoom& z : zooms) {
    SCOPED_TRACE(z.name);
    const uint64_t before = _sdl->rasterizations();
    for (int i = 1; i <= z.frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(z.frames);
      camera->SetOrthographicSize(z.from + (z.to - z.from) * t * (2 - t));
      Step();
      _sdl->FinishRasterizing();
      EXPECT_LE(_sdl->textures().bytes, _sdl->textures().budgetBytes);
    }
    EXPECT_LE(_sdl->rasterizations() - before, z.onTheWay);
    Settle(12);
    EXPECT_LE(_sdl->rasterizations() - before, z.onTheWay + 2) << "each made once it settled";
  }
  // Zoomed back out, the rasters made at rest were still held.
  EXPECT_LE(_sdl->rasterizations() - atRest, 6u);

  camera->SetOrthographicSize(2.25f);
  Settle(12);
  // At 2.4 times, the part is 480 by 360 px around the centre; the largest
  // raster of it is at least that big, so it is not drawn from a held one.
  bool ownSize = false;
  for (const SDL_Point& s : _sdl->textureSizes()) ownSize |= s.x >= 480 && s.x < 960 && s.y >= 360;
  EXPECT_TRUE(ownSize);
  auto shot = Shot("zoomed");
  ASSERT_TRUE(shot && shot->surface);
  ExpectNear(shot->pixel(480 - 100, 270 - 80), {255, 0, 0}, "part, top left");
  ExpectNear(shot->pixel(480 + 100, 270 + 80), {255, 255, 128}, "part, bottom right");
  // Its lower right quarter (blue 128) against the backdrop's white.
  int edge = -1;
  for (int x = 680; x < 760; ++x)
    if (shot->pixel(x, 400)[2] < 192 && shot->pixel(x + 1, 400)[2] >= 192) edge = x + 1;
  EXPECT_NEAR(edge, 480 + 240, 2) << "the part's right edge";
}

// A picture drawn before the workers have made it (loaded and shown in the
// same frame) is drawn at once from a small stand-in made in that frame,
// and from its own size once that is made; a screenshot waits for its own.
TEST_F(TextureBudgetTest, APictureShownBeforeItIsMadeIsDrawnFromAStandInUntilItsOwnSizeIsMade) {
  if (!Open(960, 540)) GTEST_SKIP() << "no SDL renderer on this machine";
  constexpr int STAND_IN_PIXELS = 64 * 1024;
  auto sprite = LoadSprite(WriteBusy("Busy", 1920, 1080, 150));
  Backdrop(sprite);
  Step();
  const std::vector<SDL_Point> first = _sdl->textureSizes();
  ASSERT_FALSE(first.empty());
  EXPECT_LT(first.front().x, 960) << "its own size cannot have been made yet";
  EXPECT_LE(first.front().x * first.front().y, STAND_IN_PIXELS);
  EXPECT_GT(first.front().x * 4, 960 / 2) << "a stand-in, not a smudge";

  _sdl->FinishRasterizing();
  Step();
  EXPECT_GE(_sdl->textureSizes().front().x, 960) << "its own size, once made";
  auto shot = Shot("sharp");
  ASSERT_TRUE(shot && shot->surface);
  ExpectNear(shot->pixel(10, 10), {255, 0, 0}, "top left, to its corner");
  ExpectNear(shot->pixel(949, 529), {255, 255, 255}, "bottom right, to its corner");

  // Shown in a screenshot before it is made, the picture is drawn at its own size.
  auto other = LoadSprite(WriteBusy("Other", 1920, 1080, 151));
  Backdrop(other);
  auto exact = Shot("exact");
  ASSERT_TRUE(exact && exact->surface);
  ExpectNear(exact->pixel(479, 269), {255, 0, 0}, "the last red pixel of its top left");
  ExpectNear(exact->pixel(480, 270), {255, 255, 255}, "the first white one of its bottom right");
}

// A television's screen with more art in one frame than its budget holds
// (three full-screen pictures over each other, 95 MiB at full size against
// 48): the frame's art is made smaller until it fits, so the frame does
// not push out what it draws itself, and the top picture still shows.
TEST_F(TextureBudgetTest, OneFramesArtIsMadeToFitTheBudget) {
  testing_support::LogCapture log;
  if (!Open(3840, 2160, {{render::RenderSettings::TEXTURE_BUDGET_MIB, "48"}}))
    GTEST_SKIP() << "no SDL renderer on this machine";
  std::vector<std::shared_ptr<Sprite>> art;
  for (int i = 0; i < 3; ++i) {
    art.push_back(LoadSprite(WriteQuadrants("Layer" + std::to_string(i), 1920, 1080, 60 * i)));
    Backdrop(art.back());
  }
  // The first frame may still draw a picture made ahead at full size.
  Settle(3);
  log.Clear();
  for (int i = 0; i < 30; ++i) {
    Step();
    _sdl->FinishRasterizing();
    ASSERT_LE(_sdl->textures().bytes, 48 * MIB) << "frame " << i;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "over the texture budget"), 0);
  for (const SDL_Point& s : _sdl->textureSizes()) EXPECT_LT(s.x, 3840);

  auto shot = Shot("fitted");
  ASSERT_TRUE(shot && shot->surface);
  EXPECT_LE(_sdl->textures().bytes, 48 * MIB);
  ExpectNear(shot->pixel(400, 400), {255, 0, 0}, "top left");
  ExpectNear(shot->pixel(3400, 400), {0, 255, 0}, "top right");
  ExpectNear(shot->pixel(400, 1800), {0, 0, 255}, "bottom left");
  ExpectNear(shot->pixel(3400, 1800), {255, 255, 120}, "the top picture's bottom right");
}

}  // namespace
