#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "support/EngineFixture.h"

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb RED{255, 0, 0};
constexpr Rgb GREEN{0, 255, 0};
constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb WHITE{255, 255, 255};

enum class Art { Quadrants, TallQuadrants, Doll, Panel };

/// A pixel of the screenshot (x right, y down from the top) and the colour it must have.
struct Probe {
  int x, y;
  Rgb color;
};

struct Case {
  const char* name;
  Art art;
  Image::Type type;
  Image::FillMethod fill;
  float fillAmount;
  Vec2 position;  // canvas units from the screen's centre, y up
  Vec2 size;
  float scale;
  float rotation;
  std::vector<Probe> probes;
  /// When set, a vertical colour edge near this column must run straight
  /// down the screen (art cut into pieces must not shift from piece to piece).
  int straightEdgeNear = -1;
};

// Full-screen art through SDL's software renderer, the one offscreen
// screenshots use. Its triangle filler overflowed on big textured triangles
// (a crash, or one half of the quad drawn from the wrong texels) and on
// triangles reaching far off screen (nothing drawn at all).
class FullScreenImageTest : public testing_support::EngineFixture,
                            public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() / "grimsew_fullscreen_image";
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!std::getenv("GRIMSEW_SCREENSHOT_DIR")) std::filesystem::remove_all(_dir, ec);
  }

  // Art in four flat quadrants: red, green above; blue, white below.
  std::string WriteQuadrants(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const bool right = x >= s->w / 2, below = y >= s->h / 2;
        row[x] = below ? (right ? 0xFFFFFFFFu : 0xFFFF0000u) : (right ? 0xFF00FF00u : 0xFF0000FFu);
      }
    }
    const std::string path =
        (_dir / ("Quadrants" + std::to_string(width) + "x" + std::to_string(height) + ".png"))
            .string();
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
  }

  std::filesystem::path _dir;
};

TEST_P(FullScreenImageTest, DrawsTheArtWhereItLies) {
  const Case& c = GetParam();
  WindowOptions options;
  options.width = 1920;
  options.height = 1080;
  options.hidden = true;
  options.offscreen = true;
  options.vsync = false;
  if (!render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = options}).hasDevice())
    GTEST_SKIP() << "no SDL renderer on this machine";
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<CanvasScaler>();
  canvasGo->AddComponent<Canvas>();
  auto* go = GameObject::CreateUI("Art", canvasGo->transform());
  go->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  go->rectTransform()->SetAnchoredPosition(c.position);
  go->rectTransform()->SetSizeDelta(c.size);
  go->transform()->SetLocalScale({c.scale, c.scale, 1});
  go->transform()->SetLocalRotation(c.rotation);
  auto* image = go->AddComponent<Image>();
  const std::string assets = std::string(GRIMSEW_SOURCE_DIR) + "/assets/test/";
  switch (c.art) {
    case Art::Quadrants:
      image->SetSprite(LoadSprite(WriteQuadrants(640, 360)));
      break;
    case Art::TallQuadrants:
      image->SetSprite(LoadSprite(WriteQuadrants(200, 400)));
      break;
    case Art::Doll:
      image->SetSprite(LoadSprite(assets + "Doll.svg"));
      break;
    case Art::Panel:
      image->SetSprite(LoadSprite(assets + "Panel.svg"));
      break;
  }
  image->SetType(c.type);
  image->SetFillMethod(c.fill);
  image->SetFillAmount(c.fillAmount);

  Step(2);
  const char* keep = std::getenv("GRIMSEW_SCREENSHOT_DIR");
  const std::filesystem::path dir = keep ? std::filesystem::path(keep) : _dir;
  const std::string path = (dir / (std::string("fullscreen_") + c.name + ".png")).string();
  ASSERT_TRUE(render::SaveScreenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, 1920);
  ASSERT_EQ(rgba->h, 1080);
  for (const Probe& p : c.probes) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + p.y * rgba->pitch;
    const Rgb got{row[p.x * 4], row[p.x * 4 + 1], row[p.x * 4 + 2]};
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[static_cast<size_t>(k)], p.color[static_cast<size_t>(k)], 8)
          << "pixel (" << p.x << ", " << p.y << ") channel " << k;
  }
  if (c.straightEdgeNear >= 0) {
    int first = -1;
    for (int y = 0; y < rgba->h; y += 9) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                        y * rgba->pitch);
      int edge = -1;
      for (int x = c.straightEdgeNear - 40; x < c.straightEdgeNear + 40 && edge < 0; ++x)
        if (row[x] != row[x + 1]) edge = x;
      ASSERT_GE(edge, 0) << "no edge on row " << y;
      if (first < 0) first = edge;
      EXPECT_NEAR(edge, first, 1) << "row " << y;
    }
  }
  SDL_FreeSurface(rgba);
}

constexpr Vec2 SCREEN{1920, 1080};
constexpr auto SIMPLE = Image::Type::Simple;
constexpr auto FILLED = Image::Type::Filled;
constexpr auto SLICED = Image::Type::Sliced;
constexpr auto RADIAL = Image::FillMethod::Radial360;
constexpr auto HORIZONTAL = Image::FillMethod::Horizontal;

// The quadrants' centres, and points either side of the quad's diagonal
// (bottom-left to top-right), where a wrongly drawn half shows.
const std::vector<Probe> QUADRANTS = {
    {480, 270, RED}, {1440, 270, GREEN}, {480, 810, BLUE},   {1440, 810, WHITE}, {700, 250, RED},
    {800, 400, RED}, {1220, 680, WHITE}, {1120, 830, WHITE}, {1700, 100, GREEN}, {200, 1000, BLUE}};

INSTANTIATE_TEST_SUITE_P(
    SoftwareRenderer, FullScreenImageTest,
    ::testing::Values(
        Case{"Stretched", Art::Quadrants, SIMPLE, RADIAL, 1, {0, 0}, SCREEN, 1, 0, QUADRANTS},
        // Only the lower-right triangle's texel sums overflowed here: it read rows before the
        // texture (a crash, or rubbish below the diagonal).
        Case{"TallArtStretched",
             Art::TallQuadrants,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             1,
             0,
             QUADRANTS},
        Case{"SlightlyLarger",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             {1936, 1090},
             1,
             0,
             QUADRANTS},
        Case{"ZoomedIn",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             40,
             0,
             {{480, 270, RED}, {1440, 270, GREEN}, {480, 810, BLUE}, {1440, 810, WHITE}}},
        // Centred on (480, 810): the art's quadrants meet there; above and to the right of it is
        // background.
        Case{"ShiftedDownLeft",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {-480, -270},
             SCREEN,
             1,
             0,
             {{240, 540, RED},
              {960, 540, GREEN},
              {240, 950, BLUE},
              {960, 950, WHITE},
              {240, 100, BLACK},
              {1700, 540, BLACK}}},
        Case{"WhollyOffScreen",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {-3000, 2000},
             SCREEN,
             1,
             0,
             {{0, 0, BLACK}, {960, 540, BLACK}, {1919, 1079, BLACK}}},
        // A quarter turn anticlockwise: the art's top-left quadrant ends bottom-left.
        Case{"QuarterTurn",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             {1080, 1920},
             1,
             90,
             {{480, 810, RED}, {480, 270, GREEN}, {1440, 810, BLUE}, {1440, 270, WHITE}},
             960},
        // Upside down: copied mirrored both ways.
        Case{"HalfTurn",
             Art::Quadrants,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             1,
             180,
             {{1440, 810, RED}, {480, 810, GREEN}, {1440, 270, BLUE}, {480, 270, WHITE}}},
        Case{"HalfFilled",
             Art::Quadrants,
             FILLED,
             HORIZONTAL,
             0.5f,
             {0, 0},
             SCREEN,
             1,
             0,
             {{480, 270, RED}, {480, 810, BLUE}, {1440, 270, BLACK}, {1440, 810, BLACK}}},
        // Half a turn clockwise from the bottom: the left half.
        Case{"RadialHalf",
             Art::Quadrants,
             FILLED,
             RADIAL,
             0.5f,
             {0, 0},
             SCREEN,
             1,
             0,
             {{480, 270, RED}, {480, 810, BLUE}, {1440, 270, BLACK}, {1440, 810, BLACK}}},
        Case{"RadialHalfZoomedIn",
             Art::Quadrants,
             FILLED,
             RADIAL,
             0.5f,
             {0, 0},
             SCREEN,
             40,
             0,
             {{480, 270, RED}, {480, 810, BLUE}, {1440, 270, BLACK}, {1440, 810, BLACK}}},
        // The panel's fill, its 8-pixel purple rim at the screen's edges.
        Case{"SlicedPanel",
             Art::Panel,
             SLICED,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             1,
             0,
             {{960, 540, {43, 34, 51}}, {3, 540, {181, 154, 214}}, {960, 1076, {181, 154, 214}}}},
        Case{"SlicedPanelZoomedIn",
             Art::Panel,
             SLICED,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             30,
             0,
             {{0, 0, {43, 34, 51}}, {1919, 1079, {43, 34, 51}}}},
        // Vector art rasterized over two thousand texels wide: the body's fill below the
        // middle, background in the corners.
        Case{"VectorArt",
             Art::Doll,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             1,
             0,
             {{960, 800, {217, 194, 167}}, {20, 20, BLACK}, {1900, 1060, BLACK}}},
        Case{"VectorArtZoomedIn",
             Art::Doll,
             SIMPLE,
             RADIAL,
             1,
             {0, 0},
             SCREEN,
             50,
             0,
             {{960, 540, {239, 220, 196}}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
