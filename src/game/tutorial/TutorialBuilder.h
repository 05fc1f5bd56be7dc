#pragma once

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Velmo {

class DollManager;
class GameDataManager;
class GameManager;
class GameStatusManager;
class GameTutorialManager;
class PopupTutorial;

/// What the tutorial is built against in the game scene.
struct TutorialScene {
  engine::GameObject* Root = nullptr;
  engine::GameObject* Managers = nullptr;
  GameManager* Game = nullptr;
  GameStatusManager* Status = nullptr;
  GameDataManager* Data = nullptr;
  engine::Camera* Camera = nullptr;
  /// The tutorial doll, built (inactive) with its parts.
  DollManager* TutorialDoll = nullptr;
  /// The first real doll, which takes the table after the tutorial.
  DollManager* FirstDoll = nullptr;
  /// The canvas the help popup opens on.
  engine::GameObject* PopupCanvas = nullptr;
  /// The options screen's panel, which gets the help button; may be null.
  engine::GameObject* OptionsPanel = nullptr;
};

struct TutorialParts {
  GameTutorialManager* Tutorial = nullptr;
  PopupTutorial* Help = nullptr;
};

/// Builds the tutorial's arrows, frames and fade on their own canvas, the
/// script on the managers' object, the help popup and its button on the
/// options screen, and sets the seams the flow, the game manager and the
/// tutorial doll reach it by.
TutorialParts BuildTutorial(const TutorialScene& s);

}  // namespace Velmo
