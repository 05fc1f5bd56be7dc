/*
 * Checks how an orthographic camera maps world units to screen pixels and back, which camera
 * counts as the main one, and where a sprite of known size lands on screen. The expected numbers
 * all follow from one ratio: screen height divided by twice the orthographic size gives the pixels
 * per unit. Screen coordinates start at the bottom left with y pointing up.
 */
#include "RenderFixture.h"

#include "engine/render/SpriteRenderer.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

class CameraTest : public RenderFixture {};

struct PointCase {
  int screenW, screenH;
  // Half the visible height in world units: 1080 / (2 * 5.4) = 100 pixels per unit.
  float ortho;
  Vec3 camPos;
  float camRot;
  Vec3 world;
  // z is the distance in front of the camera: a camera at -10 sees a point at z = 5 with depth 15.
  Vec3 screen;
};

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
  const float k43 = 768.0f / (2 * 7.8f);  // pixels per unit on a 4:3 screen
  const PointCase cases[] = {
      // 16:9 design: 100 pixels per unit, origin at the centre.
      {1920, 1080, 5.4f, {0, 0, -10}, 0, {0, 0, 0}, {960, 540, 10}},
      {1920, 1080, 5.4f, {0, 0, -10}, 0, {1, 2, 0}, {1060, 740, 10}},
      {1920, 1080, 5.4f, {0, 0, -10}, 0, {-9.6f, -5.4f, 0}, {0, 0, 10}},
      {1920, 1080, 5.4f, {2, 1, -10}, 0, {2, 1, 5}, {960, 540, 15}},
      {1920, 1080, 5.4f, {0, 0, -10}, 180, {1, 0, 0}, {860, 540, 10}},
      {1920, 1080, 5.4f, {0, 0, -10}, 90, {1, 0, 0}, {960, 440, 10}},
      {1280, 720, 5.4f, {0, 0, -10}, 0, {1, 1, 0}, {640 + 720 / 10.8f, 360 + 720 / 10.8f, 10}},
      // 4:3 with the size that keeps the design's width in view.
      {1024, 768, 7.8f, {0, 0, -10}, 0, {1, -1, 0}, {512 + k43, 384 - k43, 10}},
      {1024, 768, 7.8f, {0, 0, -10}, 0, {-10.4f, 0, 0}, {0, 384, 10}},
  };
  // One camera serves all cases, so each case sets screen, size, position and rotation anew.
  // Turning the camera by 90 makes the scene appear turned the other way: (1, 0) moves from right
  // of the centre to 100 pixels below it, at (960, 440).
  auto* cam = MakeCamera();
  for (const auto& c : cases) {
    Screen::SetSize(c.screenW, c.screenH);
    cam->SetOrthographicSize(c.ortho);
    cam->transform()->SetPosition(c.camPos);
    cam->transform()->SetLocalRotation(c.camRot);
    const Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    const Vec3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_NEAR(w.z, c.world.z, 1e-4f);
  }
}

TEST_F(CameraTest, AspectAndViewFollowTheScreen) {
  auto* cam = MakeCamera();
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
  EXPECT_EQ(cam->pixelWidth(), 1920);
  Screen::SetSize(1024, 768);
  cam->SetOrthographicSize(7.8f);
  EXPECT_NEAR(cam->aspect(), 4.0f / 3.0f, 1e-5f);
  // The height is 2 * 7.8 = 15.6 units, and the width is that times 4/3, or 20.8.
  const Rect view = cam->ViewRect();
  EXPECT_NEAR(view.height, 15.6f, 1e-4f);
  EXPECT_NEAR(view.width, 20.8f, 1e-4f);
  const Vec3 vp = cam->WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), other);
  auto* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  // An inactive camera does not count even when tagged, so the untagged one takes over again.
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
}

TEST_F(CameraTest, SpritesDrawAtTheirWorldSize) {
  MakeCamera();
  auto* go = GameObject::Create("Box");
  go->transform()->SetPosition({1, 0, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::CreateSolid("White", {200, 100}));
  // At 100 pixels per unit the sprite is 2 by 1 units. Its centre lies at 960 + 100 = 1060, so the
  // left edge is 1060 - 100 = 960 and the bottom edge is 540 - 50 = 490.
  Rect r = Frame().FindByName("Box")[0]->screenRect;
  EXPECT_NEAR(r.x, 960, 1e-3f);
  EXPECT_NEAR(r.y, 490, 1e-3f);
  EXPECT_NEAR(r.width, 200, 1e-3f);
  EXPECT_NEAR(r.height, 100, 1e-3f);

  // A scale of 0 hides it; a zoomed-in camera draws it larger.
  go->transform()->SetLocalScale({0, 0, 1});
  EXPECT_TRUE(Frame().FindByName("Box").empty());
  go->transform()->SetLocalScale({1, 1, 1});
  // Halving the size doubles the scale to 1080 / 5.4 = 200 pixels per unit. The sprite becomes 400
  // wide around x = 1160, so its left edge stays at 960.
  Camera::main()->SetOrthographicSize(2.7f);
  r = Frame().FindByName("Box")[0]->screenRect;
  EXPECT_NEAR(r.width, 400, 1e-3f);
  EXPECT_NEAR(r.x, 960 + 200 - 200, 1e-3f);
}

}  // namespace
