/*
 * Builds a small camera rig by hand and checks how it is fitted to the screen, zoomed, reframed
 * and shaken. The camera, its two movers, the zoom and the shake share one object, while
 * GameManager sits on another and passes the screen's measures to all of them. A zoom switches
 * Camera2D off while it runs and gives control back on the way out. Timed tests advance the engine
 * by fixed steps, so durations are counted in frames.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RenderInstall.h"
#include "game/core/Singleton.h"
#include "game/gameplay/flow/Camera2D.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpTransform.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Velmo::test {

class CameraTest : public testing_support::EngineFixture {
 protected:
  engine::Camera* camera = nullptr;
  Camera2D* camera2D = nullptr;
  CameraZoom* zoom = nullptr;
  CameraShake* shake = nullptr;
  GameManager* game = nullptr;
  engine::CanvasScaler* buttons = nullptr;
  engine::CanvasScaler* tutorial = nullptr;
  engine::GameObject* jumpscares = nullptr;

  void SetUp() override {
    Singleton<>::ResetQuittingForNewRun();
    // Lasts until the end of SetUp, so the references assigned below are in place before the
    // components start.
    engine::BuildScope scope;
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetLocalPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
    camera2D = go->AddComponent<Camera2D>();
    camera2D->CameraArray = {engine::Ref<engine::Camera>(camera)};
    auto* mover = go->AddComponent<LerpTransform>();
    // The position mover takes twice as long as the size mover below. The zoom test relies on this
    // gap to look at the moment between the two ends.
    mover->Duration = 0.5f;
    auto* sizer = go->AddComponent<LerpFloat>();
    sizer->Duration = 0.25f;
    zoom = go->AddComponent<CameraZoom>();
    zoom->Camera2D = camera2D;
    zoom->LerpTransform = mover;
    zoom->LerpFloat = sizer;
    zoom->Camera = camera;
    zoom->CameraTransform = go->transform();
    // A link back to the zoom, given to the size mover and not to the position mover.
    sizer->CameraZoom = zoom;
    shake = go->AddComponent<CameraShake>();

    auto* managers = engine::GameObject::Create("GameManager");
    game = managers->AddComponent<GameManager>();
    game->Camera2D = camera2D;
    game->CameraShake = shake;
    buttons = engine::GameObject::CreateUI("Buttons")->AddComponent<engine::CanvasScaler>();
    tutorial = engine::GameObject::CreateUI("Tutorial")->AddComponent<engine::CanvasScaler>();
    game->DollButtonCanvas = buttons;
    game->TutorialOverlayCanvas = tutorial;
    jumpscares = engine::GameObject::Create("Jumpscares");
    game->JumpscareObjects = jumpscares;
  }

  // The screen size is static and outlives the test, so it is put back for the tests that follow.
  // The quitting flag is cleared after the base class has torn the scene down, so a flag raised by
  // that does not carry over.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Screen::SetSize(1920, 1080);
    Singleton<>::ResetQuittingForNewRun();
  }
};

TEST_F(CameraTest, TheSceneFitsDesignCanvasesCameraAndJumpscaresToEachScreen) {
  struct Case {
    int width, height;
    engine::Vec2 design;
    float size;
    float jumpscareScale;
  };
  // The camera size is the design height divided by 200: 1080 gives 5.4, 960 gives 4.8 and 2160
  // gives 10.8. The 4:3 screen multiplies this by the difference of the two ratios plus one, 5.4 *
  // (1.778 - 1.333 + 1) = 7.8. Jumpscares grow with width over 1920; the two screens wider than
  // 16:9 in that range add 0.05, so 2160 gives 1.175, while the 4K screen gets exactly 2.
  const Case cases[] = {
      {1920, 1080, {1920, 1080}, 5.4f, 1.0f},
      {1280, 720, {1920, 1080}, 5.4f, 1.0f},
      // 4:3 narrower than the design: the design width stays in view.
      {1440, 1080, {1920, 1080}, 5.4f * (1920.0f / 1080 - 1440.0f / 1080 + 1), 1.0f},
      // 18:9 narrower than 1920 px: a 1920 by 960 design.
      {1600, 800, {1920, 960}, 4.8f, 1.0f},
      // 2.0 and wider than 1920 px: the screen is the design.
      {2160, 1080, {2160, 1080}, 5.4f, 2160.0f / 1920 + 0.05f},
      // About 2.17: the "other" branch, the screen's own size.
      {2600, 1200, {2600, 1200}, 6.0f, 2600.0f / 1920 + 0.05f},
      // 16:9 at 4K.
      {3840, 2160, {3840, 2160}, 10.8f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine::Screen::SetSize(c.width, c.height);
    // Set back for each case, so a scale left by the previous screen cannot pass for this one's
    // result.
    jumpscares->transform()->SetLocalScale({1, 1, 1});
    game->FitToScreen();
    EXPECT_EQ(camera2D->Width, static_cast<int>(c.design.x));
    EXPECT_EQ(camera2D->Height, static_cast<int>(c.design.y));
    EXPECT_EQ(buttons->referenceResolution().x, c.design.x);
    EXPECT_EQ(tutorial->referenceResolution().y, c.design.y);
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-3f);
    EXPECT_NEAR(camera2D->GetOrtoSize(), c.size, 1e-3f);
    // The shake keeps its own copy of the size, which has to follow the fitted camera.
    EXPECT_NEAR(shake->DefaultOrthographicSize, c.size, 1e-3f);
    EXPECT_NEAR(jumpscares->transform()->localScale().x, c.jumpscareScale, 1e-4f);
    EXPECT_EQ(jumpscares->transform()->localScale().z, 1.0f);
  }
}

TEST_F(CameraTest, TheAspectRatioIsLoggedAndEighteenByNineNamed) {
  testing_support::LogCapture log;
  engine::Screen::SetSize(2160, 1080);
  game->FitToScreen();
  // The named line reads 18:9 and does not contain this text, so the two counts stay separate
  // although one call logs both.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Aspect ratio = 2"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Aspect ratio = 18:9"), 1);
}

TEST_F(CameraTest, ZoomInThenOutReturnsToRestAndTheFirstMoverToEndReleasesTheCamera) {
  Step();
  zoom->ZoomIn({2, 1, -10}, 2.0f);
  EXPECT_FALSE(camera2D->IsOn);
  // Longer than both movers, so the zoom has fully arrived. Camera2D must still be off then:
  // reaching the target of a zoom in does not release the camera.
  StepSeconds(0.6);
  EXPECT_NEAR(camera->orthographicSize(), 2.0f, 1e-3f);
  EXPECT_NEAR(camera->transform()->localPosition().x, 2.0f, 1e-3f);
  EXPECT_FALSE(camera2D->IsOn);

  zoom->ZoomOut();
  EXPECT_TRUE(zoom->IsZoomingOut);
  // The size mover is the shorter one: its end releases the camera.
  StepSeconds(0.3);
  // 0.3 s is past the size mover's 0.25 s but short of the position mover's 0.5 s, so the camera
  // is released while it is still sliding home.
  EXPECT_TRUE(camera2D->IsOn);
  EXPECT_FALSE(zoom->IsZoomingOut);
  EXPECT_NEAR(camera->orthographicSize(), 5.4f, 1e-3f);
  // Brings the time to 0.6 s, past the slower mover. The position still reaches 0, so the early
  // release does not cut the slide short.
  StepSeconds(0.3);
  EXPECT_TRUE(camera2D->IsOn);
  EXPECT_NEAR(camera->transform()->localPosition().x, 0.0f, 1e-3f);
}

TEST_F(CameraTest, TheJumpscareCameraRemembersAndRestoresItsFraming) {
  camera->SetOrthographicSize(3.0f);
  camera->transform()->SetLocalPosition({1, 2, -10});
  // Stores the current size and position before applying the default framing, at once and without
  // a step. The later restore depends on this call having come first.
  zoom->SetCameraSizeDefault();
  EXPECT_NEAR(camera->orthographicSize(), 5.4f, 1e-4f);
  EXPECT_EQ(camera->transform()->localPosition().x, 0.0f);
  zoom->RotateUpsideDown();
  EXPECT_EQ(camera->transform()->localRotation(), 180.0f);
  zoom->SetCameraSizePreviousSize();
  EXPECT_EQ(camera->orthographicSize(), 3.0f);
  EXPECT_EQ(camera->transform()->localPosition().y, 2.0f);
}

TEST_F(CameraTest, AShakeOfTwoAndAHalfIsShortAndEndsWhereItBegan) {
  Step();
  // A start away from the origin, so returning to where the shake began can be told from returning
  // to zero.
  camera->transform()->SetLocalPosition({0.5f, 0.25f, -10});
  shake->BeginCameraShake(2.5f);
  EXPECT_TRUE(shake->IsShaking());
  int frames = 0;
  bool moved = false;
  // The frame limit keeps a shake that never ends from hanging the test; 600 frames are 10 s and
  // fail the upper bound below.
  while (shake->IsShaking() && frames < 600) {
    Step();
    ++frames;
    const engine::Vec3 at = camera->transform()->localPosition();
    moved = moved || at.x != 0.5f || at.y != 0.25f;
  }
  EXPECT_TRUE(moved);
  // 22 steps of a 0.05 s wait each: between one and one and a half seconds,
  // depending on how the frames fall against the waits.
  EXPECT_GE(frames / 60.0, 1.05);
  // 22 waits of 0.05 s make 1.1 s, or 66 frames at three frames each. If each wait takes one frame
  // more, it is 88 frames or about 1.47 s, still inside the bound.
  EXPECT_LE(frames / 60.0, 1.55);
  EXPECT_EQ(camera->transform()->localPosition().x, 0.5f);
  EXPECT_EQ(camera->transform()->localPosition().y, 0.25f);
}

}  // namespace Velmo::test
