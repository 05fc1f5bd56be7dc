/*
 * Checks how canvas groups pass alpha, interactability and raycast blocking down to the graphics
 * below them, and how a screen point finds graphics and converts into a rectangle's local space.
 * Groups combine from the object upwards until one ignores its parents. Raycast tests compare the
 * names of the hits, frontmost first, while the alpha tests read the colour of the drawn command.
 * Positions are in pixels from the bottom left of the screen.
 */
#include "RenderFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransformUtility.h"

#include <vector>

using namespace engine;
using render_test::RenderFixture;

namespace {

class CanvasGroupRaycastTest : public RenderFixture {
 protected:
  // Anchors and pivot are all at the bottom left, so pos is that corner and the image extends up
  // and right: (150, 150) with size 100 covers 150 to 250 on both axes.
  Image* MakeImage(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    return MakeUI(name, parent, {0, 0}, {0, 0}, {0, 0}, pos, size)->AddComponent<Image>();
  }
  // Keeps the order in which the raycast returns its hits, since the tests check that order as
  // well as the names.
  std::vector<std::string> Hits(Vec2 p) {
    std::vector<GraphicHit> hits;
    Canvas::RaycastAll(p, hits);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.graphic->gameObject()->name());
    return names;
  }
};

TEST_F(CanvasGroupRaycastTest, GroupAlphaMultipliesDownTheTree) {
  auto* canvas = MakeCanvas();
  auto* outer = MakeUI("Outer", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  auto* inner = MakeUI("Inner", outer->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  auto* img = MakeImage("Img", inner->transform(), {0, 0}, {10, 10});
  img->SetAlpha(0.8f);

  // The drawn alpha includes the image's own: 0.5 * 0.5 * 0.8 = 0.2. EffectiveAlpha covers the
  // groups alone: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(Frame().FindByName("Img")[0]->color.a, 0.2f, 1e-6f);
  EXPECT_NEAR(CanvasGroup::EffectiveAlpha(img->gameObject()), 0.25f, 1e-6f);

  // Both changes below give 0.5 * 0.8 = 0.4, but through different groups: ignoring the parents
  // leaves the inner group, disabling the inner group leaves the outer one.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_NEAR(Frame().FindByName("Img")[0]->color.a, 0.4f, 1e-6f);
  innerGroup->SetIgnoreParentGroups(false);
  innerGroup->SetEnabled(false);
  EXPECT_NEAR(Frame().FindByName("Img")[0]->color.a, 0.4f, 1e-6f);
  // At zero the image gives no draw command at all, not a transparent one.
  outerGroup->SetAlpha(0);
  EXPECT_TRUE(Frame().FindByName("Img").empty());
  // Values above 1 are clamped when set.
  outerGroup->SetAlpha(7);
  EXPECT_EQ(outerGroup->alpha(), 1.0f);
}

TEST_F(CanvasGroupRaycastTest, InteractableAndBlockingCombineUpTheTree) {
  auto* canvas = MakeCanvas();
  auto* panel = MakeUI("Panel", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* button = MakeImage("Button", panel->transform(), {0, 0}, {10, 10});
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(button->gameObject()));
  group->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(button->gameObject()));
  // A group on the button that ignores its parents ends the climb there, so the panel's settings
  // no longer reach the button.
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(button->gameObject()));
  group->SetBlocksRaycasts(false);
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(button->gameObject()));
  // Once the button's group listens to its parents again, one blocking-off group above is enough,
  // even though its own flag still allows raycasts.
  own->SetIgnoreParentGroups(false);
  EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(button->gameObject()));
}

TEST_F(CanvasGroupRaycastTest, RaycastReturnsTargetsTopmostFirst) {
  auto* back = MakeCanvas("Back", 0);
  auto* front = MakeCanvas("Front", 1);
  MakeImage("Backdrop", back->transform(), {0, 0}, {1920, 1080});
  MakeImage("Card", back->transform(), {100, 100}, {200, 200});
  auto* popup = MakeImage("Popup", front->transform(), {150, 150}, {100, 100});

  // The card covers 100 to 300 and the popup 150 to 250. So 160 lies in all three, 120 misses the
  // popup, and 1000 lies only in the backdrop.
  EXPECT_EQ(Hits({160, 160}), (std::vector<std::string>{"Popup", "Card", "Backdrop"}));
  EXPECT_EQ(Hits({120, 120}), (std::vector<std::string>{"Card", "Backdrop"}));
  EXPECT_EQ(Hits({1000, 1000}), (std::vector<std::string>{"Backdrop"}));

  // Transparent targets still catch the pointer; non-targets, blocked
  // groups and hidden objects do not.
  popup->SetAlpha(0);
  EXPECT_EQ(Hits({160, 160})[0], "Popup");
  popup->SetRaycastTarget(false);
  EXPECT_EQ(Hits({160, 160})[0], "Card");
  // Made a target again, so that the miss that follows can come only from the group.
  popup->SetRaycastTarget(true);
  popup->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_EQ(Hits({160, 160})[0], "Card");
  // The popup is still blocked by its group, so hiding the card leaves just the backdrop.
  World().Find("Card")->SetActive(false);
  EXPECT_EQ(Hits({160, 160}), (std::vector<std::string>{"Backdrop"}));
}

TEST_F(CanvasGroupRaycastTest, RaycastFollowsRotationAndDepthOrder) {
  auto* canvas = MakeCanvas();
  auto* img =
      MakeUI("Turned", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 20})
          ->AddComponent<Image>();
  // Turned about its centre, the 200 by 20 bar now spans x 490 to 510 and y 400 to 600. It
  // therefore contains (500, 590) but no longer (590, 500).
  img->transform()->SetLocalRotation(90);
  EXPECT_EQ(Hits({500, 590}).size(), 1u);
  EXPECT_TRUE(Hits({590, 500}).empty());
  MakeImage("Later", canvas->transform(), {490, 490}, {20, 20});
  std::vector<GraphicHit> hits;
  Canvas::RaycastAll({500, 500}, hits);
  ASSERT_EQ(hits.size(), 2u);
  // The later sibling is drawn over the bar, so it is hit first and has the greater depth.
  EXPECT_GT(hits[0].depth, hits[1].depth);
  EXPECT_EQ(hits[0].canvas, canvas);
}

TEST_F(CanvasGroupRaycastTest, ScreenPointsConvertIntoRectangles) {
  auto* cam = MakeCamera();
  auto* canvas = MakeCanvas();
  auto* box =
      MakeUI("Box", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 300}, {200, 100});
  Vec2 local;
  // The pivot is in the middle, at (400, 300), so the local point is (450 - 400, 320 - 300) = (50,
  // 20).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->rectTransform(),
                                                                       {450, 320}, local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 20, 1e-3f);
  // The box spans x 300 to 500 and y 250 to 350: 499 is just inside the right edge and 501 just
  // outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box->rectTransform(), {499, 349}));
  EXPECT_FALSE(
      RectTransformUtility::RectangleContainsScreenPoint(box->rectTransform(), {501, 300}));

  // The same through a camera-space canvas.
  canvas->SetWorldCamera(cam);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box->rectTransform(),
                                                                       {450, 320}, local));
  EXPECT_NEAR(local.x, 50, 1e-2f);
  EXPECT_NEAR(local.y, 20, 1e-2f);
  // There is no canvas above this rectangle, so the conversion reports failure.
  auto* loose = GameObject::CreateUI("Loose");
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose->rectTransform(),
                                                                        {0, 0}, local));
}

}  // namespace
