#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Seams.h"
#include "game/core/Singleton.h"

namespace engine {
class CanvasScaler;
}

namespace Velmo {

class GameDifficultyManager;
class GamePointManager;
class GameStatusManager;
class GameDollsManager;
class GameDataManager;
class IGameStory;
class IGameAchievements;
class IGameTutorial;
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
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  /// The story, achievement and tutorial managers: components implementing
  /// the interfaces their getters return; each may be unset.
  SeamRef<IGameStory> GameStoryManager;
  SeamRef<IGameAchievements> GameAchievementManager;
  SeamRef<IGameTutorial> GameTutorialManager;
  engine::Ref<::Velmo::Camera2D> Camera2D;
  engine::Ref<::Velmo::CameraShake> CameraShake;
  /// The scalers of the canvas holding the doll-part buttons and of the
  /// tutorial overlay canvas.
  engine::Ref<engine::CanvasScaler> DollButtonCanvas;
  engine::Ref<engine::CanvasScaler> TutorialOverlayCanvas;
  /// The root of the jumpscare pictures.
  engine::Ref<engine::GameObject> JumpscareObjects;

  ::Velmo::GameDifficultyManager* GetGameDifficultyManager() const;
  ::Velmo::GamePointManager* GetGamePointManager() const;
  ::Velmo::GameStatusManager* GetGameStatusManager() const;
  ::Velmo::GameDollsManager* GetGameDollsManager() const;
  ::Velmo::GameDataManager* GetGameDataManager() const;
  IGameStory* GetGameStoryManager() const;
  IGameAchievements* GetGameAchievementManager() const;
  IGameTutorial* GetGameTutorialManager() const;

  /// The screen fitting of the scene start, for the current screen size.
  /// Runs from Start; exposed so a resized window can be fitted again.
  void FitToScreen();

 protected:
  void Start() override;
};

}  // namespace Velmo
