/*
 * Checks how local placement turns into world placement, for plain transforms first and then for
 * rectangles anchored to a parent. Each test builds a small tree of objects, changes local values
 * or parents, and reads world values back at once, with no frame stepped in between. The rectangle
 * cases run from a table of anchors, pivots and sizes inside one fixed parent.
 */
#include "support/EngineFixture.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class TransformTest : public testing_support::EngineFixture {};

// Compares with a tolerance because rotating goes through sine and cosine, which are not exact in
// floating point even at 90 degrees.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPositionComposesParentRotationAndScale) {
  auto* parent = GameObject::Create("P");
  parent->transform()->SetLocalPosition({10, 0, 1});
  parent->transform()->SetLocalRotation(90);
  parent->transform()->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("C", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 2});
  // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (10, 0) to (10, 2). Depth is 1 + 2 * 1 = 3.
  ExpectNear(child->transform()->position(), {10, 2, 3});
  // SetPosition takes a world position, so it has to undo the parent's placement to find the local
  // one.
  child->transform()->SetPosition({0, 0, 0});
  ExpectNear(child->transform()->position(), {0, 0, 0});
  // The same steps backwards: minus the parent's position leaves (0, 2, 0), turning back gives (2,
  // 0, 0) and halving gives (1, 0, 0).
  ExpectNear(parent->transform()->InverseTransformPoint({10, 2, 1}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPositionWhenAsked) {
  auto* a = GameObject::Create("A");
  a->transform()->SetLocalPosition({5, 5, 0});
  auto* b = GameObject::Create("B");
  b->transform()->SetLocalPosition({1, 1, 0});
  // By default the world position is kept and the local one recomputed: 1 - 5 = -4.
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 1, 0});
  ExpectNear(b->transform()->localPosition(), {-4, -4, 0});
  // With false the local position is kept instead, so -4 now counts from the world's origin.
  b->transform()->SetParent(nullptr, false);
  ExpectNear(b->transform()->position(), {-4, -4, 0});
}

TEST_F(TransformTest, CyclesAreRefusedAndInheritedActivityFollowsTheParent) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B", a->transform());
  // B is already a child of A, so this would close a loop; the call is refused and A stays a root.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  auto* c = GameObject::Create("C");
  c->SetActive(false);
  a->transform()->SetParent(c->transform());
  // B was not switched off itself. Its state comes from C, two levels up, through A.
  EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root->transform());
  auto* b = GameObject::Create("B", root->transform());
  GameObject::Create("Deep", b->transform());
  a->transform()->SetAsLastSibling();
  // The order is now B, A, so the indices of both have changed.
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // The path starts below the object it is called on, with a slash between levels. A missing name
  // or a child index out of range gives null.
  EXPECT_NE(root->transform()->Find("B/Deep"), nullptr);
  EXPECT_EQ(root->transform()->Find("B/Nope"), nullptr);
  EXPECT_EQ(root->transform()->GetChild(5), nullptr);
}

// One layout: the anchors, pivot, offset and size delta put in, and the world centre and size
// expected out.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec2 expectCenter, expectSize;
};

// Joins the engine fixture with the table parameter, so each row runs as a test with an engine of
// its own.
class RectLayoutTest : public TransformTest, public testing::WithParamInterface<RectCase> {};

TEST_P(RectLayoutTest, LaysOutInsideA200By100Parent) {
  const RectCase& c = GetParam();
  auto* parent = GameObject::CreateUI("Parent");
  // Centred on the origin, so the parent covers -100 to 100 across and -50 to 50 up.
  parent->rectTransform()->SetSizeDelta({200, 100});
  auto* child = GameObject::CreateUI("Child", parent->transform());
  auto* rt = child->rectTransform();
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetAnchoredPosition(c.anchored);
  rt->SetSizeDelta(c.sizeDelta);
  engine::Rect world = rt->worldRect();
  EXPECT_NEAR(world.center().x, c.expectCenter.x, 1e-3) << c.name;
  EXPECT_NEAR(world.center().y, c.expectCenter.y, 1e-3) << c.name;
  EXPECT_NEAR(world.width, c.expectSize.x, 1e-3) << c.name;
  EXPECT_NEAR(world.height, c.expectSize.y, 1e-3) << c.name;
}

// Size is the anchored span plus the size delta: in "stretch inset", 200 - 20 = 180 by 100 - 10 =
// 90. For "top left corner" the anchor lies at (-100, 50) and the offset moves the pivot to (-95,
// 45). As the pivot is the rectangle's own top left, its 10 by 10 extends right and down, with the
// centre at (-90, 40).
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    testing::Values(
        RectCase{"centred",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {20, 10},
                 {0, 0},
                 {20, 10}},
        RectCase{"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {200, 100}},
        RectCase{
            "stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {180, 90}},
        RectCase{"top left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {10, 10}, {-90, 40}, {10, 10}},
        RectCase{
            "bottom right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 20}, {85, -40}, {30, 20}},
        RectCase{"horizontal stretch",
                 {0, 0.5f},
                 {1, 0.5f},
                 {0.5f, 0.5f},
                 {0, 10},
                 {-40, 20},
                 {0, 10},
                 {160, 20}}),
    [](const testing::TestParamInfo<RectCase>& info) {
      std::string n = info.param.name;
      // GoogleTest does not accept spaces in the names of parameterized tests. The names must also
      // differ from each other after this change.
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(TransformTest, NestedRectsFollowTheirParentsRect) {
  auto* root = GameObject::CreateUI("Root");
  root->rectTransform()->SetSizeDelta({1920, 1080});
  auto* panel = GameObject::CreateUI("Panel", root->transform());
  // The right half at full height: with the root reaching from -960 to 960 and -540 to 540, the
  // panel spans 0 to 960 across.
  panel->rectTransform()->SetAnchors({0.5f, 0}, {1, 1});
  panel->rectTransform()->SetSizeDelta({0, 0});
  auto* button = GameObject::CreateUI("Button", panel->transform());
  // Anchor and pivot are both the lower left corner, so the button's corner coincides with the
  // panel's, at (0, -540).
  button->rectTransform()->SetAnchors({0, 0}, {0, 0});
  button->rectTransform()->SetPivot({0, 0});
  button->rectTransform()->SetSizeDelta({100, 50});
  engine::Rect r = button->rectTransform()->worldRect();
  EXPECT_NEAR(r.x, 0, 1e-3);  // the panel's left edge is the root's centre
  EXPECT_NEAR(r.y, -540, 1e-3);
  root->rectTransform()->SetSizeDelta({1440, 1080});  // 4:3
  // Only the root was resized, yet the rectangles below it follow without another call: half of
  // 1440 is 720, and the left edge stays at the centre.
  r = button->rectTransform()->worldRect();
  EXPECT_NEAR(r.x, 0, 1e-3);
  EXPECT_NEAR(panel->rectTransform()->rect().width, 720, 1e-3);
}

// The anchored span is a product that is not a whole float (0.1 of 400 is
// 40.0000006 before rounding): when the compiler fuses that multiply with the
// add, as ARM compilers do unless told not to, the size read back is off by
// the rounding, and a sized image is then a pixel fraction larger on phones
// than on the desktop.
TEST_F(TransformTest, ASizeSetThroughTheAnchorsReadsBackExactly) {
  struct Case {
    float parent, anchorMin, anchorMax, size;
  };
  const Case cases[] = {
      {400, 0, 0.1f, 15},         {400, 0, 0.1f, 20},          {1920, 0.3f, 0.7f, 333},
      {1080, 0.1f, 0.9f, 17.5f},  {1440, 0.35f, 0.65f, 0.25f}, {200, 0.5f, 0.5f, 64},
      {1920, 0.05f, 0.95f, 1000}, {1080, 0.2f, 0.3f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parent << ", anchors " << c.anchorMin << ".."
                                    << c.anchorMax << ", size " << c.size);
    auto* parent = GameObject::CreateUI("Parent");
    // A square parent and equal anchors on both axes put the same numbers through the horizontal
    // and the vertical path.
    parent->rectTransform()->SetSizeDelta({c.parent, c.parent});
    auto* child = GameObject::CreateUI("Child", parent->transform());
    auto* rt = child->rectTransform();
    rt->SetAnchors({c.anchorMin, c.anchorMin}, {c.anchorMax, c.anchorMax});
    // The size delta has to make up the difference to the anchored span. In the first case the
    // span is 0.1 * 400 = 40, so a size of 15 needs a delta of -25, and reading the size adds the
    // 40 back.
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, c.size);
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, c.size);
    // Exact on purpose: a tolerance would hide the very rounding this test looks for.
    EXPECT_EQ(rt->size(), Vec2(c.size, c.size));
  }
}

}  // namespace
