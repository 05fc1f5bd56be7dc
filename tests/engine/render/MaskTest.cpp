/*
 * Checks that a RectMask2D limits both what is drawn and what the pointer can hit. The fixture
 * sets up a masked viewport; tests place objects in it by screen rectangle, run a frame and look
 * at the clip flag, clip rectangle and visible screen rectangle of the commands. Pointer tests
 * cast a ray through the canvases instead and compare the names hit, front to back. Placing by
 * screen rectangle works because the canvas is at scale 1.
 */
#include "RenderFixture.h"

#include "engine/render/Image.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using render_test::RenderFixture;

namespace {

// A list's viewport at (100, 100) to (500, 400) on the screen, masked, with rows
// placed in it by their screen rectangles.
class MaskTest : public RenderFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    viewport = Place("Viewport", canvas->transform(), VIEW);
    viewport->AddComponent<Image>();
    mask = viewport->AddComponent<RectMask2D>();
  }

  // A UI object covering the screen rectangle `r`, under a parent that starts at `origin`.
  GameObject* Place(const std::string& name, Transform* parent, Rect r, Vec2 origin = {0, 0}) {
    // Anchors and pivot sit at the parent's bottom-left, so the position is the screen corner less
    // the parent's: a row at (150, 200) in the viewport gets (50, 100). A wrong origin shifts the
    // object without any error.
    return MakeUI(name, parent, {0, 0}, {0, 0}, {0, 0}, {r.x - origin.x, r.y - origin.y},
                  {r.width, r.height});
  }
  Image* Row(const std::string& name, Rect r) {
    return Place(name, viewport->transform(), r, VIEW.min())->AddComponent<Image>();
  }
  // Runs no frame itself; pass it the list from Frame(). Null means that no command has that name.
  const DrawCommand* Find(const DrawList& list, const std::string& name) {
    auto found = list.FindByName(name);
    return found.empty() ? nullptr : found[0];
  }
  static void ExpectRect(const Rect& a, const Rect& e) {
    EXPECT_NEAR(a.x, e.x, 0.01f);
    EXPECT_NEAR(a.y, e.y, 0.01f);
    EXPECT_NEAR(a.width, e.width, 0.01f);
    EXPECT_NEAR(a.height, e.height, 0.01f);
  }
  std::vector<std::string> HitsAt(Vec2 p) {
    std::vector<GraphicHit> hits;
    Canvas::RaycastAll(p, hits);
    std::vector<std::string> names;
    for (const GraphicHit& h : hits) names.push_back(h.graphic->gameObject()->name());
    return names;
  }

  // Ends at x 500 and y 400, the edges at which the expected rectangles below are cut.
  static constexpr Rect VIEW{100, 100, 400, 300};
  Canvas* canvas = nullptr;
  GameObject* viewport = nullptr;
  RectMask2D* mask = nullptr;
};

TEST_F(MaskTest, GraphicsUnderAMaskAreClippedToItAndThoseOutsideAreLeftOut) {
  Row("Inside", {150, 200, 200, 50});
  Row("Across", {150, 350, 200, 100});  // its top half is above the viewport
  Row("Outside", {150, 450, 200, 50});
  Text* label =
      Place("Label", viewport->transform(), {120, 60, 300, 80}, VIEW.min())->AddComponent<Text>();
  label->SetFontSize(40);
  label->SetAlignment(TextAnchor::LowerLeft);  // its lower part hangs below the viewport
  label->SetText("Row label");
  auto* free = Place("Free", canvas->transform(), {600, 600, 100, 100})->AddComponent<Image>();
  free->SetColor(Color::White());

  const DrawList& list = Frame();
  const DrawCommand* inside = Find(list, "Inside");
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(inside->clipped);
  ExpectRect(inside->clipRect, VIEW);
  ExpectRect(inside->screenRect, {150, 200, 200, 50});

  const DrawCommand* across = Find(list, "Across");
  ASSERT_NE(across, nullptr);
  // The screen rectangle is already cut to the mask: 350 to 450 ends at 400, leaving 50. The clip
  // rectangle stays the whole mask.
  ExpectRect(across->screenRect, {150, 350, 200, 50});
  EXPECT_EQ(across->vertexCount, 4u) << "the geometry is whole; the backend clips it";

  // A graphic wholly outside gets no command, so a lookup by name can return null.
  EXPECT_EQ(Find(list, "Outside"), nullptr);
  const DrawCommand* text = Find(list, "Label");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->clipped);
  EXPECT_NEAR(text->screenRect.yMin(), VIEW.yMin(), 0.01f);

  // The mask's own image is inside its rectangle; graphics elsewhere are not clipped.
  ExpectRect(Find(list, "Viewport")->screenRect, VIEW);
  const DrawCommand* other = Find(list, "Free");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->clipped);
}

TEST_F(MaskTest, NestedMasksClipToTheirOverlap) {
  GameObject* inner = Place("Inner", viewport->transform(), {300, 50, 400, 200}, VIEW.min());
  inner->AddComponent<RectMask2D>();
  Place("Deep", inner->transform(), {250, 0, 500, 500}, {300, 50})->AddComponent<Image>();

  const DrawCommand* deep = Find(Frame(), "Deep");
  ASSERT_NE(deep, nullptr);
  // The inner mask reaches from (300, 50) to (700, 250) and the viewport from (100, 100) to (500,
  // 400). They share 300 to 500 across and 100 to 250 up. The image covers more than that, so its
  // visible part equals the clip.
  ExpectRect(deep->clipRect, {300, 100, 200, 150});
  ExpectRect(deep->screenRect, {300, 100, 200, 150});
}

TEST_F(MaskTest, ADisabledMaskClipsNothing) {
  Row("Across", {150, 350, 200, 100});
  mask->SetEnabled(false);
  const DrawCommand* across = Find(Frame(), "Across");
  ASSERT_NE(across, nullptr);
  EXPECT_FALSE(across->clipped);
  ExpectRect(across->screenRect, {150, 350, 200, 100});

  mask->SetEnabled(true);
  EXPECT_TRUE(Find(Frame(), "Across")->clipped);
}

TEST_F(MaskTest, ANestedCanvasThatSortsOnItsOwnIsStillClipped) {
  GameObject* popup = Place("Popup", viewport->transform(), {100, 100, 400, 300}, VIEW.min());
  auto* nested = popup->AddComponent<Canvas>();
  // The canvas sorts apart from its parent, yet the mask above it in the hierarchy still applies:
  // the badge's 450 to 550 across is cut at 500, and its 350 to 450 up at 400.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(5);
  Place("Badge", popup->transform(), {450, 350, 100, 100}, VIEW.min())->AddComponent<Image>();

  const DrawCommand* badge = Find(Frame(), "Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->clipped);
  ExpectRect(badge->screenRect, {450, 350, 50, 50});
}

TEST_F(MaskTest, ClippingFollowsTheRowsAsTheyScroll) {
  Image* row = Row("Row", {150, 420, 200, 60});
  EXPECT_EQ(Find(Frame(), "Row"), nullptr);
  // Positions are relative to the viewport: 250 puts the row at 350 on the screen, and its 60 are
  // cut to 50 at the top edge.
  row->rectTransform()->SetAnchoredPosition({50, 250});
  const DrawCommand* shown = Find(Frame(), "Row");
  ASSERT_NE(shown, nullptr);
  ExpectRect(shown->screenRect, {150, 350, 200, 50});
  row->rectTransform()->SetAnchoredPosition({50, 100});
  ExpectRect(Find(Frame(), "Row")->screenRect, {150, 200, 200, 60});
}

TEST_F(MaskTest, PointersOutsideTheMaskPassThroughTheMaskedGraphics) {
  Row("Across", {150, 350, 200, 100});
  // Behind the viewport, outside it: what the pointer should reach above the list.
  auto* behind = Place("Behind", canvas->transform(), {0, 420, 600, 100});
  behind->AddComponent<Image>();
  // The first sibling is drawn first, so this one lies behind the viewport and comes last among
  // the hits.
  behind->transform()->SetSiblingIndex(0);
  Step();

  EXPECT_EQ(HitsAt({200, 375}), (std::vector<std::string>{"Across", "Viewport"}));
  // The point is within the row's own rectangle, which ends at 450, but above the mask's edge at
  // 400, so only the object behind is hit.
  EXPECT_EQ(HitsAt({200, 430}), (std::vector<std::string>{"Behind"}));
  mask->SetEnabled(false);
  // No frame runs in between, so hit testing sees the disabled mask at once. The viewport is still
  // missed, as it ends at 400.
  EXPECT_EQ(HitsAt({200, 430}), (std::vector<std::string>{"Across", "Behind"}));
}

}  // namespace
