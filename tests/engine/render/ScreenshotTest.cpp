/*
 * Draws two scenes through SDL into PNG files, loads them back and probes single pixels, so the
 * path from components to saved picture is checked as a whole. Both tests install the renderer,
 * build a scene, step the engine, save and then read back, in that order, and skip when there is
 * no SDL device. The probe positions are worked out by hand from the layout and the window scale,
 * so moving an object or resizing a window means working them out again.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "support/EngineFixture.h"

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

std::string Asset(const std::string& relative) {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/" + relative;
}

// Installs nothing itself, because each test asks for its own window size.
class ScreenshotTest : public testing_support::EngineFixture {};

// A frame of every kind of drawing through SDL's software renderer on the
// offscreen driver, written to a PNG and read back.
TEST_F(ScreenshotTest, RendersSpritesImagesFillsAndTextToPng) {
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  options.hidden = true;
  // Without DISPLAY there is no X server to open a window on, so the offscreen driver is used;
  // otherwise the window is real but hidden.
  options.offscreen = std::getenv("DISPLAY") == nullptr;
  options.vsync = false;
  // GTEST_SKIP returns from the test body, so nothing below runs without a device.
  if (!render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = options}).hasDevice())
    GTEST_SKIP() << "no SDL renderer on this machine";

  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetBackgroundColor({0.12f, 0.1f, 0.14f, 1});

  auto doll = LoadSprite(Asset("test/Doll.svg"));
  auto star = LoadSprite(Asset("test/Star.svg"));
  auto ring = LoadSprite(Asset("test/Ring.svg"));
  auto panel = LoadSprite(Asset("test/Panel.svg"));
  // No assertion looks at this sprite; it is handed to a renderer unchecked, so the frame has to
  // get through with it.
  auto missing = LoadSprite(Asset("test/DoesNotExist.svg"));

  auto* d = GameObject::Create("Doll");
  d->transform()->SetPosition({-4, 0, 0});
  d->transform()->SetLocalScale({2, 2, 1});
  d->AddComponent<SpriteRenderer>()->SetSprite(doll);
  // Stars run from x -1.0 to 3.8, turned 0 to 60 degrees, with alpha rising from 0.4 to 1.0.
  for (int i = 0; i < 5; ++i) {
    auto* s = GameObject::Create("Star");
    s->transform()->SetPosition({-1.0f + 1.2f * static_cast<float>(i), 3.5f, 0});
    s->transform()->SetLocalRotation(15.0f * static_cast<float>(i));
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->SetSprite(star);
    sr->SetAlpha(0.4f + 0.15f * static_cast<float>(i));
  }
  auto* m = GameObject::Create("Missing");
  m->transform()->SetPosition({6.5f, 3.5f, 0});
  m->AddComponent<SpriteRenderer>()->SetSprite(missing);
  auto* lineGo = GameObject::Create("Thread");
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->SetPosition(0, {-4, -2, 0});
  line->SetPosition(1, {2, -4, 0});
  line->SetStartWidth(0.05f);
  line->SetEndWidth(0.25f);
  line->SetStartColor({0.9f, 0.1f, 0.1f, 1});
  line->SetEndColor({1, 1, 1, 1});

  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<CanvasScaler>();
  canvasGo->AddComponent<Canvas>();
  // Leaves the pivot at its default centre, so a position names the middle of the object. Needs
  // canvasGo to exist already.
  auto ui = [&](const char* name, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size) {
    auto* go = GameObject::CreateUI(name, canvasGo->transform());
    go->rectTransform()->SetAnchors(amin, amax);
    go->rectTransform()->SetAnchoredPosition(pos);
    go->rectTransform()->SetSizeDelta(size);
    return go;
  };
  // Anchored to the bottom-right corner, so x is negative going left: 560 wide about -330 covers
  // -610 to -50.
  auto* panelGo = ui("Panel", {1, 0}, {1, 0}, {-330, 260}, {560, 420});
  auto* panelImg = panelGo->AddComponent<Image>();
  panelImg->SetSprite(panel);
  panelImg->SetType(Image::Type::Sliced);
  auto* fill = ui("Fill", {1, 0}, {1, 0}, {-480, 330}, {200, 200});
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->SetSprite(ring);
  fillImg->SetType(Image::Type::Filled);
  fillImg->SetFillAmount(0.7f);
  // Covers 350 to 110 units left of the right edge. Filled to 0.6, the green is 144 wide and ends
  // 206 from that edge; the probes below depend on these numbers.
  auto* bar = ui("Bar", {1, 0}, {1, 0}, {-230, 330}, {240, 40});
  auto* barImg = bar->AddComponent<Image>();
  barImg->SetColor({0.3f, 0.8f, 0.4f, 1});
  barImg->SetType(Image::Type::Filled);
  barImg->SetFillMethod(Image::FillMethod::Horizontal);
  barImg->SetFillAmount(0.6f);
  // The anchors stretch across the parent's width, so -100 makes the title 100 units narrower than
  // the canvas.
  auto* title = ui("Title", {0, 1}, {1, 1}, {0, -80}, {-100, 120});
  auto* t = title->AddComponent<Text>();
  t->SetFont(LoadFont(Asset("fonts/Carlito-Bold.ttf")));
  t->SetFontSize(72);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetText("Grimsew <color=#c0392bff>sews</color> dolls");
  auto* body = ui("Body", {1, 0}, {1, 0}, {-330, 170}, {500, 180});
  auto* bt = body->AddComponent<Text>();
  bt->SetFontSize(32);
  bt->SetColor({0.95f, 0.9f, 0.85f, 1});
  bt->SetText(
      "The needle waits for a steady hand. Typing <color=#00000000>reveals the rest</color>");
  auto* faded = ui("Faded", {0, 0}, {0, 0}, {300, 100}, {400, 80});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* ft = faded->AddComponent<Text>();
  ft->SetFontSize(40);
  ft->SetText("Half visible é ü ß");

  Step(2);
  // When set, the variable names the folder where the PNG is kept for viewing; otherwise it goes
  // to the temp folder and is removed at the end.
  const char* keep = std::getenv("GRIMSEW_SCREENSHOT_DIR");
  const std::filesystem::path dir =
      keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
  const std::string path = (dir / "grimsew_render_selfcheck.png").string();
  ASSERT_TRUE(render::SaveScreenshot(path));

  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, Screen::width());
  EXPECT_EQ(png->h, Screen::height());
  // The loaded format depends on the file, while the probe needs fixed bytes: on a little-endian
  // machine ABGR8888 lies in memory as R, G, B, A. The conversion makes a second surface, so both
  // are freed.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
  ASSERT_NE(rgba, nullptr);
  auto pixel = [&](int x, int yUp) {
    // Surface rows start at the top while the layout counts up from the bottom. Rows are stepped
    // by pitch, which is in bytes and may exceed four times the width.
    const int y = rgba->h - 1 - yUp;
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    return std::array<int, 3>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  };
  // A corner shows the camera's background.
  const auto corner = pixel(2, 2);
  // The background's 0.12 red and 0.14 blue times 255 give 30.6 and 35.7.
  EXPECT_NEAR(corner[0], 31, 2);
  EXPECT_NEAR(corner[2], 36, 2);
  // The bar's filled part is green, its empty part is background.
  const float s = static_cast<float>(Screen::height()) / 1080.0f;
  const int barY = static_cast<int>(330 * s);
  const auto filled = pixel(Screen::width() - static_cast<int>(330 * s), barY);
  EXPECT_GT(filled[1], 150);
  const auto empty = pixel(Screen::width() - static_cast<int>(120 * s), barY);
  EXPECT_LT(empty[1], 60);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  if (!keep) std::filesystem::remove(path);
}

// A masked list through SDL: a row and a caption hanging over the viewport's
// edge show only inside it, and a scaled-up window scales the clip with them.
TEST_F(ScreenshotTest, RectangleMasksClipImagesAndTextInThePicture) {
  WindowOptions options;
  options.width = 800;
  options.height = 450;
  options.hidden = true;
  options.offscreen = std::getenv("DISPLAY") == nullptr;
  options.vsync = false;
  if (!render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = options}).hasDevice())
    GTEST_SKIP() << "no SDL renderer on this machine";
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  // On black, any red can only come from the row and any green only from the caption.
  camGo->AddComponent<Camera>()->SetBackgroundColor(Color::Black());

  // Design units of a 1600 by 900 screen, drawn at half size.
  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<CanvasScaler>()->SetReferenceResolution({1600, 900});
  canvasGo->AddComponent<Canvas>();
  // Anchors and pivot all sit at the bottom-left, so a Rect reads as plain offsets from the
  // parent's corner, y up.
  auto place = [](const char* name, Transform* parent, Rect r) {
    auto* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchors({0, 0}, {0, 0});
    go->rectTransform()->SetPivot({0, 0});
    go->rectTransform()->SetAnchoredPosition({r.x, r.y});
    go->rectTransform()->SetSizeDelta({r.width, r.height});
    return go;
  };
  auto* view = place("Viewport", canvasGo->transform(), {400, 200, 800, 400});
  view->AddComponent<RectMask2D>();
  // Hangs over the viewport on the left, right and top: in window pixels it covers x 100 to 700, y
  // 250 to 350.
  place("Row", view->transform(), {-200, 300, 1200, 200})
      ->AddComponent<Image>()
      ->SetColor({1, 0, 0, 1});
  // Centred on the viewport's lower edge: it spans y 25 to 175 in window pixels and the edge is at
  // 100.
  auto* caption = place("Caption", view->transform(), {0, -150, 800, 300})->AddComponent<Text>();
  caption->SetFontSize(200);
  caption->SetColor({0, 1, 0, 1});
  caption->SetAlignment(TextAnchor::MiddleLeft);
  caption->SetText("MMMM");

  Step(2);
  const char* keep = std::getenv("GRIMSEW_SCREENSHOT_DIR");
  const std::filesystem::path dir =
      keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
  const std::string path = (dir / "grimsew_render_mask.png").string();
  ASSERT_TRUE(render::SaveScreenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
  ASSERT_NE(rgba, nullptr);
  // In window pixels, y up: the viewport spans x 200..600, y 100..300.
  auto pixel = [&](int x, int yUp) {
    const int y = rgba->h - 1 - yUp;
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    return std::array<int, 3>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  };
  // All five probes lie within the row's own rectangle, so only the mask can turn one dark.
  EXPECT_GT(pixel(300, 280)[0], 200) << "the row inside the viewport";
  EXPECT_LT(pixel(150, 280)[0], 20) << "the row left of the viewport";
  EXPECT_LT(pixel(300, 320)[0], 20) << "the row above the viewport";
  // The edge is at x 600; two pixels either way leave room for rounding.
  EXPECT_GT(pixel(598, 280)[0], 200) << "right up to the viewport's edge";
  EXPECT_LT(pixel(602, 280)[0], 20) << "and not beyond it";
  // Where the letter strokes fall depends on the font, so whole lines are counted, five pixels
  // above and below the edge, instead of single points.
  int greenInside = 0, greenBelow = 0;
  for (int x = 200; x < 600; ++x) {
    greenInside += pixel(x, 105)[1] > 100;
    greenBelow += pixel(x, 95)[1] > 100;
  }
  EXPECT_GT(greenInside, 20) << "the caption shows inside";
  EXPECT_EQ(greenBelow, 0) << "and nothing of it below the viewport";
  // The pixel lambda reads through rgba, so no probe may follow this.
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  if (!keep) std::filesystem::remove(path);
}

}  // namespace
