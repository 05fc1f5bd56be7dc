/*
 * Checks the order in which sprites, lines and canvases end up in a frame's draw list, and what is
 * left out of it. Each test builds a scene, renders a frame and compares the names of its commands
 * from first drawn to last. Sprites, lines and world canvases share one sort by layer, order and
 * depth. Other canvases come after them, and inside a canvas the hierarchy decides.
 */
#include "RenderFixture.h"

#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace engine;
using render_test::RenderFixture;

namespace {

class DrawOrderTest : public RenderFixture {
 protected:
  void SetUp() override {
    MakeCamera();
    _white = Sprite::CreateSolid("White", {100, 100});
  }

  SpriteRenderer* MakeSprite(const std::string& name, const char* layer, int order, float z = 0) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({0, 0, z});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(_white);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return sr;
  }

  // Stretched over the whole parent with no extra size, so sibling images cover each other
  // completely and differ only in draw order.
  Image* MakeImage(const std::string& name, Transform* parent) {
    auto* go = MakeUI(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return go->AddComponent<Image>();
  }

  // Renders a new frame on each call, so a change made between two calls shows in the second
  // result.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& c : Frame().commands()) out.emplace_back(c.name());
    return out;
  }

  std::shared_ptr<Sprite> _white;
};

TEST_F(DrawOrderTest, SpritesSortByLayerThenOrderThenDepthThenCreation) {
  // The layer outranks the order: this sprite is drawn last despite its order of -5.
  MakeSprite("jumpscare", "Jumpscare", -5);
  MakeSprite("default 2", "Default", 2);
  // At equal layer and order the larger z is drawn first, so z = 5 comes before z = -1. The two
  // sprites at -1 tie, and the earlier-created one goes first.
  MakeSprite("default 0 far", "Default", 0, 5);
  MakeSprite("default 0 near", "Default", 0, -1);
  MakeSprite("default 0 near later", "Default", 0, -1);
  MakeSprite("default -1", "Default", -1);
  auto* line = GameObject::Create("thread")->AddComponent<LineRenderer>();
  line->SetPosition(1, {1, 0, 0});
  // Lines take part in the same sort as sprites: order 1 puts the thread between the sprites at 0
  // and 2.
  line->SetSortingOrder(1);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"default -1", "default 0 far", "default 0 near",
                                      "default 0 near later", "thread", "default 2", "jumpscare"}));
}

TEST_F(DrawOrderTest, LayersAddedByNameSortByTheirValue) {
  // Layers must exist before a sprite names them, because an unknown name falls back to Default.
  SortingLayer::Add("Background", -10);
  SortingLayer::Add("Foreground", 10);
  MakeSprite("fore", "Foreground", 0);
  // The layer value -10 puts this sprite first although its order is 100.
  MakeSprite("back", "Background", 100);
  MakeSprite("default", "Default", 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"back", "default", "fore"}));
  EXPECT_EQ(SortingLayer::IDToName(SortingLayer::NameToID("Foreground")), "Foreground");
}

TEST_F(DrawOrderTest, UnknownLayerWarnsAndUsesDefault) {
  // Must exist before the sprite is made, since the warning is logged while the layer name is
  // being set.
  testing_support::LogCapture log;
  auto* sr = MakeSprite("s", "NoSuchLayer", 0);
  EXPECT_EQ(sr->sortingLayerName(), "Default");
  EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

TEST_F(DrawOrderTest, CanvasesSortAsUnitsAndKeepHierarchyOrderInside) {
  MakeSprite("sprite default", "Default", 0);
  MakeSprite("sprite jumpscare 0", "Jumpscare", 0);

  // These two canvases draw after all the sprites, whatever the sprites' layers. Between them only
  // the order counts: Low at -3 goes before Top at 5, although Top was created first.
  auto* top = MakeCanvas("Top", 5);
  auto* low = MakeCanvas("Low", -3);
  MakeImage("top image", top->transform());
  auto* parent = MakeImage("low parent", low->transform());
  // Inside a canvas a child follows its parent directly and comes before the parent's next
  // sibling.
  MakeImage("low child", parent->transform());
  MakeImage("low sibling", low->transform());

  // A world canvas on the jumpscare layer at order -2 sits between the
  // default sprites and the jumpscare sprite at order 0.
  auto* world = MakeCanvas("World");
  world->SetRenderMode(RenderMode::WorldSpace);
  world->SetSortingLayerName("Jumpscare");
  world->SetSortingOrder(-2);
  MakeImage("world image", world->transform());

  EXPECT_EQ(Names(),
            (std::vector<std::string>{"sprite default", "world image", "sprite jumpscare 0",
                                      "low parent", "low child", "low sibling", "top image"}));

  // Reordering siblings reorders the draw.
  World().Find("low sibling")->transform()->SetAsFirstSibling();
  // Indices 0 to 2 are the two sprites and the world image, so 3 is the first slot of the Low
  // canvas.
  EXPECT_EQ(Names()[3], "low sibling");
}

TEST_F(DrawOrderTest, NestedCanvasDrawsInsideItsParentUnlessItOverridesSorting) {
  auto* root = MakeCanvas("Root", 0);
  MakeImage("first", root->transform());
  auto* nestedGo =
      MakeUI("Nested", root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* nested = nestedGo->AddComponent<Canvas>();
  MakeImage("nested image", nestedGo->transform());
  MakeImage("last", root->transform());
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "nested image", "last"}));

  // With its own sorting the nested canvas leaves its place between the siblings and is compared
  // with Root by order: 1 goes after 0.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "last", "nested image"}));

  // Disabling the nested canvas hides its images; they are not handed on to Root.
  nested->SetEnabled(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "last"}));
}

TEST_F(DrawOrderTest, HiddenThingsAreNotDrawn) {
  auto* canvas = MakeCanvas();
  auto* img = MakeImage("image", canvas->transform());
  auto* sr = MakeSprite("sprite", "Default", 0);
  EXPECT_EQ(Frame().size(), 2u);
  img->SetEnabled(false);
  sr->gameObject()->SetActive(false);
  EXPECT_EQ(Frame().size(), 0u);
  img->SetEnabled(true);
  // An enabled image with alpha 0 adds no command, so the list is empty and does not hold an
  // invisible quad.
  img->SetAlpha(0);
  EXPECT_EQ(Frame().size(), 0u);
  img->SetAlpha(1);
  // The image is enabled and opaque again at this point, so only the inactive canvas can keep it
  // out. The sprite has been inactive since the first check.
  canvas->gameObject()->SetActive(false);
  EXPECT_EQ(Frame().size(), 0u);
}

TEST_F(DrawOrderTest, CommandsCarryColourFlipAndSprite) {
  auto* sr = MakeSprite("tinted", "Default", 0);
  sr->SetColor({1, 0, 0, 0.5f});
  sr->SetFlipX(true);
  // The command and the vertices below are read from this one list, with no further frame rendered
  // in between.
  const DrawList& list = Frame();
  ASSERT_EQ(list.size(), 1u);
  const DrawCommand& c = list.commands()[0];
  EXPECT_EQ(c.kind, DrawKind::Sprite);
  EXPECT_EQ(c.spriteName(), "White");
  EXPECT_EQ(c.color, (Color{1, 0, 0, 0.5f}));
  ASSERT_EQ(c.vertexCount, 4u);
  // Flipped: the bottom-left corner samples the sprite's right edge.
  EXPECT_EQ(list.vertices()[c.firstVertex].uv.x, 1.0f);
}

}  // namespace
