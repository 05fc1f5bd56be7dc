/*
 * Hands out the scene's managers and fits the scene to the screen at start. The fitting picks one
 * design resolution, gives it to `Camera2D` and both canvas scalers, and then derives camera size,
 * shake scale and jumpscare scale from it, in that order.
 */
#include "game/gameplay/flow/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "game/core/Seams.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/Camera2D.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/GameDollsManager.h"

namespace Velmo {

void GameManager::Start() {
  FitToScreen();
}

::Velmo::GameDifficultyManager* GameManager::GetGameDifficultyManager() const {
  return GameDifficultyManager.get();
}
::Velmo::GamePointManager* GameManager::GetGamePointManager() const {
  return GamePointManager.get();
}
::Velmo::GameStatusManager* GameManager::GetGameStatusManager() const {
  return GameStatusManager.get();
}
::Velmo::GameDollsManager* GameManager::GetGameDollsManager() const {
  return GameDollsManager.get();
}
::Velmo::GameDataManager* GameManager::GetGameDataManager() const {
  return GameDataManager.get();
}
IGameStory* GameManager::GetGameStoryManager() const {
  return GameStoryManager.get();
}
IGameAchievements* GameManager::GetGameAchievementManager() const {
  return GameAchievementManager.get();
}
IGameTutorial* GameManager::GetGameTutorialManager() const {
  return GameTutorialManager.get();
}

void GameManager::FitToScreen() {
  const int screenWidth = engine::Screen::width();
  const int screenHeight = engine::Screen::height();
  engine::Camera* mainCamera = engine::Camera::main();
  const float aspect = mainCamera ? mainCamera->aspect() : engine::Screen::aspect();
  engine::Log::Warning("Aspect ratio = {}", aspect);

  int width = screenWidth;
  int height = screenHeight;
  // Widened to double for the bounds below. Screens narrower than 1920 pixels get a design of 1920
  // by 960 (aspect 1.9 to 2.0) or else 1920 by 1080; from 1920 up the real size is kept. So 1280
  // by 720 gives 1920 by 1080, and 2400 by 1080 stays.
  const double a = aspect;
  if (a >= 1.9 && aspect <= 2.0f) {
    engine::Log::Warning("Aspect ratio = 18:9");
    if (screenWidth < 1920) width = 1920, height = 960;
  } else if (a >= 1.7 && a <= 1.8) {
    if (screenWidth < 1920) width = 1920, height = 1080;
  } else if (screenWidth < 1920) {
    width = 1920, height = 1080;
  }
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) {
    camera2D->Width = width;
    camera2D->Height = height;
  }
  const engine::Vec2 reference{static_cast<float>(width), static_cast<float>(height)};
  if (engine::CanvasScaler* scaler = DollButtonCanvas.get())
    scaler->SetReferenceResolution(reference);
  if (engine::CanvasScaler* scaler = TutorialOverlayCanvas.get())
    scaler->SetReferenceResolution(reference);

  // Needs the width and height set above, and must come before the shake reads the camera's size,
  // or the shake would scale against the old one. A height of 1080 gives 1080 / 200 = 5.4 before
  // any aspect correction.
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) camera2D->ChangeOrtoPublic();
  if (::Velmo::CameraShake* shake = CameraShake.get(); shake && mainCamera)
    shake->SetDefaultOrthographicSize(mainCamera->orthographicSize());

  if (screenWidth > 1920) {
    if (engine::GameObject* jumpscares = JumpscareObjects.get()) {
      // For example, 2400 pixels give 1.25, and an aspect of 1.8 or more adds 0.05, making 1.3.
      float s = static_cast<float>(screenWidth) / 1920.0f;
      if (a >= 1.8) s += 0.05f;
      jumpscares->transform()->SetLocalScale({s, s, 1});
    }
  }
}

}  // namespace Velmo
