#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Selectable;
}

namespace Velmo {

/// What the selection preserver reads from the game scene: the flow
/// controller's screen and popup controls and the first-run tutorial's
/// state. The game scene's manager (or a component beside it) implements it
/// and registers with `EventSystemPreserver::SetGameScene`; the splash scene
/// registers nothing.
class ISelectionPreserverScene {
 public:
  /// The values of `CurrentScreen` the preserver tells apart.
  static constexpr int SCREEN_MAIN_MENU = 0;
  static constexpr int SCREEN_MAIN_GAME = 1;

  virtual ~ISelectionPreserverScene() = default;

  /// The flow controller's current screen (main menu 0, main game 1,
  /// gallery 2, options 3).
  virtual int CurrentScreen() const = 0;
  virtual engine::Selectable* CluePopupCloseButton() const = 0;
  /// The new-doll popup's content, active while that popup is up.
  virtual engine::GameObject* PopupNewDollContent() const = 0;
  virtual engine::Selectable* NewDollPopupCloseButton() const = 0;
  virtual engine::Selectable* PreClosingStoryCloseButton() const = 0;
  virtual engine::Selectable* PlayButton() const = 0;
  /// The next-page button of a paged story (the opening or the closing one)
  /// on screen, which the remote must keep over the menu under it; null
  /// when no story shows.
  virtual engine::Selectable* StoryOnScreenButton() const { return nullptr; }
  /// The flow controller's default selection in the main game.
  virtual void SelectPauseButton() = 0;

  /// Whether the scene has a first-run tutorial manager at all.
  virtual bool HasTutorial() const = 0;
  virtual bool TutorialIsActive() const = 0;
  virtual int CurrentTutorialStep() const = 0;
  /// The clue popup's button, which the tutorial's third step wants.
  virtual engine::Selectable* CluePopupButton() const = 0;
};

/// Keeps a control selected on a television while panels and popups come
/// and go: it remembers the selection when its object becomes active and
/// restores it, or the current screen's default control, when its object
/// becomes inactive. On other devices it clears the selection when its
/// object becomes active, so nothing shows a selected look under touch.
/// Main thread only.
class EventSystemPreserver : public engine::Behaviour {
 public:
  /// The tutorial step during which the clue popup's button is selected.
  static constexpr int TUTORIAL_CLUE_STEP = 3;

  /// Registers the game scene the preserver reads; null (or the scene
  /// component's destruction) unregisters it. A component that does not
  /// implement `ISelectionPreserverScene` is refused with a warning.
  static void SetGameScene(engine::Component* scene);
  /// The registered game scene; null when there is none.
  static ISelectionPreserverScene* GameScene();

  /// Remembers the current selection (television) or clears it.
  void Preserve();
  /// Restores a sensible selection; nothing when nothing was remembered.
  void Release();

 protected:
  void OnEnable() override { Preserve(); }
  void OnDisable() override { Release(); }

 private:
  engine::Ref<engine::GameObject> _previousSelectedObject;
  static inline engine::Ref<engine::Component> _gameScene;
};

}  // namespace Velmo
