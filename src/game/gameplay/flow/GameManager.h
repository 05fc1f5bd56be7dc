#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"

namespace engine {
class CanvasScaler;
}

namespace Velmo {

class GameDifficultyManager;
class GamePointManager;
class GameStatusManager;
class GameDollsManager;
class GameStoryManager;
class GameDataManager;
class GameAchievementManager;
class GameTutorialManager;
class Camera2D;
class CameraShake;

/// The game scene's singleton: every component of the scene reaches the
/// scene's managers through it. When the scene starts it fits the cameras
/// and the two screen-space canvases to the device's screen (1920 pixels is
/// the reference width). Lives as long as the game scene.
class GameManager : public Singleton<GameManager> {
 public:
  GameManager() { _persistent = false; }

  // Set by the scene builder; code only reads them.
  engine::Ref<::Velmo::GameDifficultyManager> GameDifficultyManager;
  engine::Ref<::Velmo::GamePointManager> GamePointManager;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  engine::Ref<::Velmo::GameDollsManager> GameDollsManager;
  engine::Ref<::Velmo::GameStoryManager> GameStoryManager;
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  engine::Ref<::Velmo::GameAchievementManager> GameAchievementManager;
  engine::Ref<::Velmo::GameTutorialManager> GameTutorialManager;
  engine::Ref<::Velmo::Camera2D> Camera2D;
  engine::Ref<::Velmo::CameraShake> CameraShake;
  /// The scalers of the canvas holding the doll-part buttons and of the
  /// tutorial overlay canvas.
  engine::Ref<engine::CanvasScaler> DollButtonCanvas;
  engine::Ref<engine::CanvasScaler> TutorialOverlayCanvas;
  /// The root of the jumpscare pictures.
  engine::Ref<engine::GameObject> JumpscareObjects;

  ::Velmo::GameDifficultyManager* GetGameDifficultyManager() const {
    return GameDifficultyManager.get();
  }
  ::Velmo::GamePointManager* GetGamePointManager() const { return GamePointManager.get(); }
  ::Velmo::GameStatusManager* GetGameStatusManager() const { return GameStatusManager.get(); }
  ::Velmo::GameDollsManager* GetGameDollsManager() const { return GameDollsManager.get(); }
  ::Velmo::GameStoryManager* GetGameStoryManager() const { return GameStoryManager.get(); }
  ::Velmo::GameDataManager* GetGameDataManager() const { return GameDataManager.get(); }
  ::Velmo::GameAchievementManager* GetGameAchievementManager() const {
    return GameAchievementManager.get();
  }
  ::Velmo::GameTutorialManager* GetGameTutorialManager() const { return GameTutorialManager.get(); }

  /// The screen fitting of the scene start, for the current screen size.
  /// Runs from Start; exposed so a resized window can be fitted again.
  void FitToScreen();

 protected:
  void Start() override;
};

}  // namespace Velmo
