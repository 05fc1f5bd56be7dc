#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/core/ScreenBase.h"

namespace engine {
class InputSystem;
class Platform;
}  // namespace engine

namespace Velmo {

class GameStatusManager;

/// The game scene's screen object: registers itself as the scene's screen
/// and answers the back key on every screen of the scene.
class GameScreen : public ScreenBase {
 public:
  /// The consent-settings panel; while it is visible Back does nothing.
  engine::Ref<engine::GameObject> ConsentSetting;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;

  /// Back on the main menu: offers to quit.
  void OnEscape();
  /// Bound to a main-menu button.
  void ShowGoogleLeaderboard();

 protected:
  void Awake() override { OnCreate(); }
  void Start() override { OnFirstFrame(); }
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool BackIsFree() const;
  /// A run in play pauses itself when the player is taken away from it.
  void PauseForInterruption();

  engine::Platform* _platform = nullptr;
  engine::InputSystem* _input = nullptr;
  engine::ListenerId _focusLost = 0;
  engine::ListenerId _background = 0;
  engine::ListenerId _padLost = 0;
};

}  // namespace Velmo
