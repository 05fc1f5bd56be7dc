#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmo {

class AngryBar;
class CameraZoom;
class GameDataManager;
class GameDollsManager;
class GameManager;
class GameStatusManager;
class GameplayUI;
class PauseButton;
struct DollsData;
struct IdleMotionData;

/// What the narrative pieces hang on to in the game scene.
struct NarrativeScene {
  engine::GameObject* Root = nullptr;
  /// The object holding the scene's managers.
  engine::GameObject* Managers = nullptr;
  GameManager* Game = nullptr;
  GameStatusManager* Status = nullptr;
  GameDataManager* Data = nullptr;
  GameDollsManager* Dolls = nullptr;
  CameraZoom* Zoom = nullptr;
  ::Velmo::GameplayUI* GameplayUI = nullptr;
  AngryBar* Anger = nullptr;
  PauseButton* Pause = nullptr;
  /// The canvas the game's popups open on.
  engine::Transform* PopupCanvas = nullptr;
  engine::GameObject* GalleryUI = nullptr;
  engine::GameObject* OptionUI = nullptr;
  /// The rectangle of the doll-part buttons.
  engine::GameObject* PartButtons = nullptr;
  const ::Velmo::DollsData* DollsData = nullptr;
  /// What moves on the story pages (rain); null for still pages.
  const IdleMotionData* Idle = nullptr;
};

/// Builds the game-over popup, the jumpscares, the stories, the gallery
/// shelves, the achievements, the comfort options and the sound captions,
/// and plugs them into the scene's seams. Returns the content file's error
/// (nothing is built then), or "".
std::string BuildNarrative(const NarrativeScene& scene);

}  // namespace Velmo
