#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Seams.h"

#include <cstddef>
#include <type_traits>

namespace engine {
class Selectable;
}

namespace Velmo {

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
  template <class T>
  static void SetGameScene(T* scene) {
    if constexpr (std::is_convertible_v<T*, ISelectionPreserverScene*>) {
      _gameScene = scene;
    } else {
      RefuseGameScene(scene);
    }
  }
  static void SetGameScene(std::nullptr_t) { _gameScene = nullptr; }
  /// The registered game scene; null when there is none.
  static ISelectionPreserverScene* GameScene() { return _gameScene.get(); }

  /// Remembers the current selection (television) or clears it.
  void Preserve();
  /// Restores a sensible selection; nothing when nothing was remembered.
  void Release();

 protected:
  void OnEnable() override { Preserve(); }
  void OnDisable() override { Release(); }

 private:
  static void RefuseGameScene(const engine::Component* scene);

  engine::Ref<engine::GameObject> _previousSelectedObject;
  static inline SeamRef<ISelectionPreserverScene> _gameScene;
};

}  // namespace Velmo
