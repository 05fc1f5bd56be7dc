/*
 * Checks the geometry, sprite and colour that an Image hands to the renderer, by reading the draw
 * list and not pixels. Each test changes the one image built in SetUp, asks for a frame and
 * inspects the draw command named "Image". Rectangles are in screen units with y going up, so the
 * untouched image spans (100, 100) to (300, 200).
 */
#include "RenderFixture.h"

#include "engine/render/Image.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

// A 200x100 image with its bottom-left corner at (100, 100) on the screen.
class ImageTest : public RenderFixture {
 protected:
  void SetUp() override {
    auto* canvas = MakeCanvas();
    auto* go = MakeUI("Image", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    _image = go->AddComponent<Image>();
  }

  // Asks for a frame on each call, so setters called before it show in the result. Null means the
  // image issued no draw command; callers that dereference the result directly rely on something
  // being drawn.
  const DrawCommand* Command() {
    const DrawList& list = Frame();
    auto found = list.FindByName("Image");
    return found.empty() ? nullptr : found[0];
  }

  // The tolerance absorbs float rounding in sizes such as 400/3 and in the radial cut points.
  static void ExpectRect(const Rect& a, const Rect& e) {
    EXPECT_NEAR(a.x, e.x, 0.01f);
    EXPECT_NEAR(a.y, e.y, 0.01f);
    EXPECT_NEAR(a.width, e.width, 0.01f);
    EXPECT_NEAR(a.height, e.height, 0.01f);
  }

  Image* _image = nullptr;
};

TEST_F(ImageTest, FilledImagesDrawTheirFilledPart) {
  struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Bounds of the drawn part, not its exact shape: three quarters of a turn still touches all
    // four sides, so its bounds are the full image. From the right, 0.25 of 200 is 50, so x is 300
    // - 50 = 250.
    Rect expected;
  };
  const FillCase cases[] = {
      {"horizontal from left",
       Image::FillMethod::Horizontal,
       Image::OriginLeft,
       true,
       0.25f,
       {100, 100, 50, 100}},
      {"horizontal from right",
       Image::FillMethod::Horizontal,
       Image::OriginRight,
       true,
       0.25f,
       {250, 100, 50, 100}},
      {"vertical from bottom",
       Image::FillMethod::Vertical,
       Image::OriginBottom,
       true,
       0.3f,
       {100, 100, 200, 30}},
      {"vertical from top",
       Image::FillMethod::Vertical,
       Image::OriginTop,
       true,
       0.3f,
       {100, 170, 200, 30}},
      // A quarter turn clockwise from the bottom covers the bottom-left quarter.
      {"radial quarter clockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       true,
       0.25f,
       {100, 100, 100, 50}},
      {"radial quarter anticlockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       false,
       0.25f,
       {200, 100, 100, 50}},
      {"radial half from top",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       true,
       0.5f,
       {200, 100, 100, 100}},
      {"radial three quarters",
       Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       true,
       0.75f,
       {100, 100, 200, 100}},
      {"radial 90 from bottom-left",
       Image::FillMethod::Radial90,
       0,
       true,
       1.0f,
       {100, 100, 200, 100}},
      {"radial 180 half", Image::FillMethod::Radial180, 0, true, 0.5f, {100, 100, 100, 100}},
  };
  _image->SetType(Image::Type::Filled);
  for (const auto& c : cases) {
    _image->SetFillMethod(c.method);
    _image->SetFillOrigin(c.origin);
    _image->SetFillClockwise(c.clockwise);
    _image->SetFillAmount(c.amount);
    const DrawCommand* cmd = Command();
    ASSERT_NE(cmd, nullptr) << c.name;
    // ExpectRect fails on the same lines for every case, so the trace tells which case it was.
    SCOPED_TRACE(c.name);
    ExpectRect(cmd->screenRect, c.expected);
  }
}

// Bounds can't tell a wrong cut from a right one, so this adds up the triangles drawn. One eighth
// of a turn on the 100x100 square is a triangle with legs of 50: 50 * 50 / 2 = 1250, which is
// 0.125 * 10000.
TEST_F(ImageTest, RadialFillCoversItsShareOfTheArea) {
  _image->rectTransform()->SetSizeDelta({100, 100});
  _image->SetType(Image::Type::Filled);
  _image->SetFillMethod(Image::FillMethod::Radial360);
  // On a square every eighth of a turn sweeps an equal triangle.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f}) {
    _image->SetFillAmount(amount);
    // Vertices, indices and command must come from the same frame, so the list is fetched once per
    // amount.
    const DrawList& list = Frame();
    const DrawCommand& c = *list.FindByName("Image")[0];
    float area = 0;
    for (uint32_t i = 0; i < c.indexCount; i += 3) {
      // The index values address the whole list's vertices, so `firstVertex` is not added.
      const Vec2 a = list.vertices()[list.indices()[c.firstIndex + i]].position;
      const Vec2 b = list.vertices()[list.indices()[c.firstIndex + i + 1]].position;
      const Vec2 d = list.vertices()[list.indices()[c.firstIndex + i + 2]].position;
      // Half the cross product of two edges; the absolute value makes winding irrelevant.
      // Overlapping triangles would be counted twice and push the sum over the expected area.
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
    }
    EXPECT_NEAR(area, amount * 10000.0f, 0.5f) << amount;
  }
}

TEST_F(ImageTest, EmptyAndFullFills) {
  _image->SetType(Image::Type::Filled);
  _image->SetFillAmount(0);
  // An amount of zero issues no command at all, not an empty one.
  EXPECT_EQ(Command(), nullptr);
  _image->SetFillAmount(1.5f);
  // Amounts are clamped to 0..1 when set, so 1.5 reads back as 1 and draws the full rectangle.
  EXPECT_EQ(_image->fillAmount(), 1.0f);
  ExpectRect(Command()->screenRect, {100, 100, 200, 100});
  _image->SetFillAmount(-1);
  EXPECT_EQ(_image->fillAmount(), 0.0f);
}

TEST_F(ImageTest, NativeSizeAndPreserveAspect) {
  _image->SetSprite(Sprite::CreateSolid("Icon", {40, 30}));
  _image->SetNativeSize();
  EXPECT_EQ(_image->rectTransform()->sizeDelta(), (Vec2{40, 30}));
  ExpectRect(Command()->screenRect, {100, 100, 40, 30});

  // Undoes the 40x30 native size. Height is the tighter limit (100 / 30 against 200 / 40), so the
  // left edge lands at 100 + 33.3 = 133.3.
  _image->rectTransform()->SetSizeDelta({200, 100});
  _image->SetPreserveAspect(true);
  // 4:3 inside 200x100: 133.3 wide, centred.
  ExpectRect(Command()->screenRect, {100 + (200 - 400.0f / 3) / 2, 100, 400.0f / 3, 100});
}

TEST_F(ImageTest, SlicedImagesKeepTheirBorders) {
  auto sprite = Sprite::CreateSolid("Frame", {30, 30});
  sprite->SetBorder({10, 10, 10, 10});
  _image->SetSprite(sprite);
  _image->SetType(Image::Type::Sliced);
  const DrawList& list = Frame();
  const DrawCommand& c = *list.FindByName("Image")[0];
  // Nine slices with four vertices each. An assertion, because the vertex lookup below needs them
  // to exist.
  ASSERT_EQ(c.vertexCount, 36u);
  // The bottom-left slice is 10x10 whatever the stretch.
  const DrawVertex* v = &list.vertices()[c.firstVertex];
  // The third vertex is the first slice's corner diagonally opposite (100, 100), one 10-unit
  // border in on both axes.
  EXPECT_EQ(v[2].position, (Vec2{110, 110}));
  ExpectRect(c.screenRect, {100, 100, 200, 100});

  _image->SetFillCenter(false);
  // Without the centre, eight slices of four vertices remain.
  EXPECT_EQ(Command()->vertexCount, 32u);
}

TEST_F(ImageTest, AnOverrideSpriteIsDrawnAndSizedInsteadOfTheOwnOne) {
  auto own = Sprite::CreateSolid("Own", {40, 30});
  auto shown = Sprite::CreateSolid("Shown", {60, 20});
  _image->SetSprite(own);
  _image->SetOverrideSprite(shown);
  EXPECT_EQ(_image->sprite(), own);
  EXPECT_EQ(_image->overrideSprite(), shown);
  EXPECT_EQ(_image->activeSprite(), shown);
  EXPECT_EQ(Command()->spriteName(), "Shown");
  // Native size follows the sprite being shown, so it gives 60x20 and not the own sprite's 40x30.
  _image->SetNativeSize();
  EXPECT_EQ(_image->rectTransform()->sizeDelta(), (Vec2{60, 20}));

  // A null override falls back to the own sprite, which stayed set all along.
  _image->SetOverrideSprite(nullptr);
  EXPECT_EQ(_image->activeSprite(), own);
  EXPECT_EQ(Command()->spriteName(), "Own");
  // Without a sprite of its own, the override still draws.
  _image->SetSprite(nullptr);
  _image->SetOverrideSprite(shown);
  EXPECT_EQ(Command()->spriteName(), "Shown");
}

// Channels multiply one by one, alpha included: 0.8 * 0.5 = 0.4. Red is halved by the tint and
// green by the colour, so dropping either factor fails.
TEST_F(ImageTest, ColourAndTintMultiply) {
  _image->SetColor({1, 0.5f, 1, 0.8f});
  _image->SetTint({0.5f, 1, 1, 0.5f});
  const Color c = Command()->color;
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.4f);
}

}  // namespace
