/*
 * Loads sprites from test assets and from small SVG files written on the spot, then checks what
 * the loader reports about them. Files that can't be loaded must give a placeholder instead of
 * null, and that placeholder must reach the frame's draw list. The SVG tests pair different root
 * elements with the size, or the number of decodes, that each should lead to. The last test
 * follows a sprite's size through a canvas image into its draw command.
 */
#include "RenderFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using render_test::Asset;
using render_test::RenderFixture;

namespace {

class SpriteLoadTest : public RenderFixture {};

TEST_F(SpriteLoadTest, SvgKnowsItsNativeSizeAndIsShared) {
  auto doll = LoadSprite(Asset("test/Doll.svg"));
  EXPECT_EQ(doll->kind(), Sprite::Kind::Svg);
  EXPECT_EQ(doll->name(), "Doll");
  EXPECT_EQ(doll->nativeSize(), (Vec2{200, 240}));
  EXPECT_EQ(doll->pixelsPerUnit(), 100.0f);
  // Compares addresses, not contents: while the first sprite is held, loading its path again must
  // return that same object.
  EXPECT_EQ(LoadSprite(Asset("test/Doll.svg")).get(), doll.get());
  EXPECT_FALSE(doll->bytes().empty());

  auto panel = LoadSprite(Asset("test/Panel.svg"));
  EXPECT_EQ(panel->border(), (SpriteBorder{32, 32, 32, 32}));
}

TEST_F(SpriteLoadTest, MissingAndBrokenFilesWarnAndDrawAPlaceholder) {
  struct BadCase {
    const char* file;
  };
  for (const BadCase& c :
       {BadCase{"test/NotThere.svg"}, BadCase{"test/Broken.svg"}, BadCase{"test/NotThere.png"}}) {
    // Made anew for each case and before the load, so it catches that load's warning and counts
    // none from earlier cases.
    testing_support::LogCapture log;
    auto sprite = LoadSprite(Asset(c.file));
    ASSERT_NE(sprite, nullptr) << c.file;
    EXPECT_TRUE(sprite->isPlaceholder()) << c.file;
    EXPECT_EQ(log.Count(LogLevel::Warning, c.file), 1) << c.file;
  }

  MakeCamera();
  auto* go = GameObject::Create("Ghost");
  go->AddComponent<SpriteRenderer>()->SetSprite(LoadSprite(Asset("test/NotThere.svg")));
  const DrawList& list = Frame();
  // Stops the test here on an empty list, since the next lines index its first command.
  ASSERT_EQ(list.FindByName("Ghost").size(), 1u);
  EXPECT_TRUE(list.FindByName("Ghost")[0]->sprite->isPlaceholder());
  EXPECT_NEAR(list.FindByName("Ghost")[0]->screenRect.width, 100, 1e-3f);
}

TEST_F(SpriteLoadTest, SvgSizeComesFromItsRootElementHoweverItIsWritten) {
  // Plain pixel sizes are read from the root element; other forms are left
  // to the decoder, which must agree on what it draws.
  struct SizeCase {
    const char* root;
    Vec2 size;
  };
  // The first case has its width and height win over a smaller viewBox. The second puts
  // stroke-width first, so a plain search for "width=" would find 9 instead of 64; it also mixes
  // quote styles, a px suffix and spaces around the equals sign. Percentages give no pixel size,
  // so the last case takes 50 by 40 from its viewBox.
  const SizeCase cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180" viewBox="0 0 32 18">)",
       {320, 180}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="9" width='64px' height = "48px">)",
       {64, 48}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80">)", {120, 80}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 50 40">)",
       {50, 40}},
  };
  // The process id keeps test processes running at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("grimsew-svg-size-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const SizeCase& c : cases) {
    const std::filesystem::path file = dir / ("case" + std::to_string(n++) + ".svg");
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // it is loaded.
    std::ofstream(file) << c.root
                        << R"(<rect x="0" y="0" width="10" height="10" fill="#fff"/></svg>)";
    auto sprite = LoadSprite(file.string());
    ASSERT_NE(sprite, nullptr) << c.root;
    EXPECT_FALSE(sprite->isPlaceholder()) << c.root;
    EXPECT_EQ(sprite->nativeSize(), c.size) << c.root;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SpriteLoadTest, ArtThatDeclaresItsSizeIsNotDecodedToLoad) {
  // Loading a scene without a screen parses none of its art: an SVG that
  // says its size is trusted, and only one that does not is decoded.
  struct DeclaredCase {
    const char* root;
    bool decoded;
  };
  // A viewBox alone counts as a declared size, with commas or spaces, and also beside a percentage
  // width. Physical units such as cm and in need the decoder, even when a viewBox is present, as
  // in the last case.
  const DeclaredCase cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080">)", false},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0,120,80">)", false},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" viewBox="0 0 50 40">)", false},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="5cm" height="3cm">)", true},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="4in" viewBox="0 0 50 40">)", true},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("grimsew-svg-decode-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const DeclaredCase& c : cases) {
    const std::filesystem::path file = dir / ("case" + std::to_string(n++) + ".svg");
    std::ofstream(file) << c.root
                        << R"(<rect x="0" y="0" width="10" height="10" fill="#fff"/></svg>)";
    // The counter is a running total, so only its change across this one load is compared.
    const uint64_t before = ArtDecodedToLoad();
    auto sprite = LoadSprite(file.string());
    ASSERT_NE(sprite, nullptr) << c.root;
    EXPECT_EQ(sprite->kind(), Sprite::Kind::Svg) << c.root;
    EXPECT_GT(sprite->nativeSize().x, 0) << c.root;
    EXPECT_EQ(ArtDecodedToLoad() - before, c.decoded ? 1u : 0u) << c.root;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SpriteLoadTest, ImagesTakeTheSpritesNativeSize) {
  auto star = LoadSprite(Asset("test/Star.svg"));
  auto* canvas = MakeCanvas();
  auto* img = MakeUI("Star", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {10, 10})
                  ->AddComponent<Image>();
  img->SetSprite(star);
  // Needs the sprite set first, as the size comes from it: the rect grows from 10 by 10 to the
  // star's 100 by 100.
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->rect().size(), (Vec2{100, 100}));
  const DrawCommand* c = Frame().FindByName("Star")[0];
  EXPECT_EQ(c->spriteName(), "Star");
  EXPECT_EQ(c->pixelSize, (Vec2{100, 100}));
}

}  // namespace
