#pragma once

#include "engine/core/GameObject.h"
#include "game/core/ScreenBase.h"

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

 private:
  bool BackIsFree() const;
};

}  // namespace Velmo
