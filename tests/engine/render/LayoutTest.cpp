/*
 * Checks where rectangles land on the screen once anchors, pivots, parents, the canvas scaler and
 * the render mode have had their say. Each test builds UI objects under one canvas, gives them an
 * Image so that they leave a draw command, runs a frame and compares the command's screen
 * rectangle with one worked out by hand. On the fixture's 1920x1080 screen a canvas unit is one
 * pixel, so most expected numbers can be read straight from the inputs. The scaler and camera
 * tests leave that simple case.
 */
#include "RenderFixture.h"

#include "engine/render/Image.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

struct LayoutCase {
  const char* name;
  // The size is added to the span between the anchors, so it is the plain width and height only
  // where the two anchors coincide. The position moves the pivot from its place between the
  // anchors.
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels on a 1920x1080 screen
};

class LayoutTest : public RenderFixture {
 protected:
  static void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
  }
};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceImagesOnTheScreen) {
  // With margins, the width is 1920 - 100 = 1820 and the centred pivot splits the loss, so x is
  // 50. The top-right box starts at 1920 - 10 - 100 = 1810. The top band hangs by its pivot from
  // 1080 - 40 = 1040, so its bottom is 1040 - 80 = 960.
  const LayoutCase cases[] = {
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -50},
       {50, 25, 1820, 1030}},
      {"stretch offset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -10}, {0, 0}, {30, -10, 1920, 1080}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {860, 490, 200, 100}},
      {"pivot top-left at centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {200, 100},
       {960, 440, 200, 100}},
      {"top stretch band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-200, 80}, {100, 960, 1720, 80}},
  };
  MakeCanvas();
  auto* canvas = World().Find("Canvas");
  for (const auto& c : cases) {
    auto* go =
        MakeUI(c.name, canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    go->AddComponent<Image>();
  }
  const DrawList& list = Frame();
  // The cases share one frame and are told apart by name alone, so a repeated name would fail the
  // size check.
  for (const auto& c : cases) {
    auto found = list.FindByName(c.name);
    ASSERT_EQ(found.size(), 1u) << c.name;
    ExpectRect(found[0]->screenRect, c.expected, c.name);
    // The canvas walk and the transform's own layout agree.
    ExpectRect(World().Find(c.name)->rectTransform()->worldRect(), c.expected, c.name);
  }
}

TEST_F(LayoutTest, NestedRectanglesFollowTheirParents) {
  MakeCanvas();
  auto* canvas = World().Find("Canvas");
  auto* parent =
      MakeUI("Parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  auto* child =
      MakeUI("Child", parent->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  auto* grandchild =
      MakeUI("Grandchild", child->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  for (auto* go : {parent, child, grandchild}) go->AddComponent<Image>();
  const DrawList& list = Frame();
  // The child spans its parent less 20, so it starts 10 in, at 110, and ends at 490. The
  // grandchild hangs from that corner: 490 - 50 = 440.
  ExpectRect(list.FindByName("Parent")[0]->screenRect, {100, 100, 400, 400}, "parent");
  ExpectRect(list.FindByName("Child")[0]->screenRect, {110, 110, 380, 380}, "child");
  ExpectRect(list.FindByName("Grandchild")[0]->screenRect, {440, 440, 50, 50}, "grandchild");

  // Scaling and rotating the parent carries the children along.
  parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
  const DrawList& scaled = Frame();
  // Scaling works about the parent's pivot at (100, 100): the child's inset of 10 becomes 5 and
  // its 380 becomes 190.
  ExpectRect(scaled.FindByName("Child")[0]->screenRect, {105, 105, 190, 190}, "scaled child");
  parent->transform()->SetLocalRotation(90);
  const DrawList& turned = Frame();
  // Turned a quarter about the parent's bottom-left pivot.
  ExpectRect(turned.FindByName("Child")[0]->screenRect, {-95, 105, 190, 190}, "turned child");
}

TEST_F(LayoutTest, ScalerFitsTheDesignToOtherScreens) {
  struct ScreenCase {
    int width, height;
    float match;
    float expectedScale;
    bool expand = false;
  };
  // Match 0 takes the width ratio, 1440 / 1920 = 0.75, and match 1 the height ratio, 1080 / 1080 =
  // 1. Expand ignores the match value, which is why its first row keeps match 1 and still expects
  // 0.75.
  const ScreenCase screens[] = {{1280, 720, 0, 1280.0f / 1920},
                                {3840, 2160, 0, 2.0f},
                                {1440, 1080, 0, 0.75f},
                                {1440, 1080, 1, 1.0f},
                                // Expand: the smaller of the two scales.
                                {1440, 1080, 1, 0.75f, true},
                                {2340, 1080, 0, 1.0f, true},
                                {3840, 2160, 0, 2.0f, true}};
  auto* canvas = MakeCanvas();
  auto* full = MakeUI("Full", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  full->AddComponent<Image>();
  auto* box = MakeUI("Box", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {300, 150});
  box->AddComponent<Image>();
  for (const auto& s : screens) {
    Screen::SetSize(s.width, s.height);
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(s.match);
    canvas->GetComponent<CanvasScaler>()->SetScreenMatchMode(
        s.expand ? CanvasScaler::ScreenMatchMode::Expand
                 : CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    const DrawList& list = Frame();
    EXPECT_NEAR(canvas->scaleFactor(), s.expectedScale, 1e-4f);
    ExpectRect(list.FindByName("Full")[0]->screenRect,
               {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, "full");
    // At 1440x1080 and scale 0.75 the box is 225 by 112.5 and starts at (1440 - 225) / 2 = 607.5.
    const float w = 300 * s.expectedScale, h = 150 * s.expectedScale;
    ExpectRect(
        list.FindByName("Box")[0]->screenRect,
        {(static_cast<float>(s.width) - w) / 2, (static_cast<float>(s.height) - h) / 2, w, h},
        "box");
    // The root rectangle is the screen in canvas units.
    EXPECT_NEAR(canvas->rectTransform()->rect().width,
                static_cast<float>(s.width) / s.expectedScale, 0.01f);
  }
}

TEST_F(LayoutTest, CameraSpaceCanvasFillsTheViewAndWorldSpaceKeepsIt) {
  auto* cam = MakeCamera();
  auto* canvas = MakeCanvas();
  auto* full = MakeUI("Full", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  full->AddComponent<Image>();
  canvas->SetWorldCamera(cam);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  // This frame must run before the switch to world space, because it places the canvas in front of
  // the camera.
  ExpectRect(Frame().FindByName("Full")[0]->screenRect, {0, 0, 1920, 1080}, "camera space");
  // Camera space places the canvas in the world: 19.2 by 10.8 units.
  EXPECT_NEAR(full->rectTransform()->worldRect().width, 19.2f, 1e-3f);

  // World space keeps where camera space put it, so a moving camera moves
  // the view over it (the shake trick).
  canvas->SetRenderMode(RenderMode::WorldSpace);
  canvas->SetSortingLayerName("Jumpscare");
  canvas->SetSortingOrder(-2);
  // The view is 10.8 units high over 1080 pixels, so one unit is 100 pixels and the canvas appears
  // 100 further left.
  cam->transform()->SetPosition({1, 0, -10});
  ExpectRect(Frame().FindByName("Full")[0]->screenRect, {-100, 0, 1920, 1080}, "world space");

  canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  // An overlay ignores the camera, which is still off centre here.
  ExpectRect(Frame().FindByName("Full")[0]->screenRect, {0, 0, 1920, 1080}, "overlay again");
}

}  // namespace
