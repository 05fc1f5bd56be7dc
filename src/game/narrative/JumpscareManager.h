#pragma once

#include "engine/core/Component.h"
#include "game/gameplay/flow/FlowSeams.h"

#include <string>
#include <vector>

namespace Velmo {

class GameDataManager;
class GameStatusManager;
class GameplayUI;
class CameraZoom;
class JumpscareObject;

/// Where the game flow hands a lost run to the jumpscares: remembers whose
/// jumpscare is pending, plays its pre-jumpscare on the gameplay screen and
/// then the stage; hides and shows the doll-part buttons around it.
class JumpscareManager : public engine::Behaviour, public IJumpscares {
 public:
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  engine::Ref<::Velmo::JumpscareObject> JumpscareObject;
  int DollId = 0;
  engine::Ref<::Velmo::CameraZoom> MainCamera;
  engine::Ref<::Velmo::GameplayUI> GameplayUI;
  /// The rectangle holding the doll-part buttons.
  engine::Ref<engine::GameObject> DollPartButtons;
  /// The gameplay screen's pre-jumpscare states, one per doll id, and the
  /// gentler ones (no flip, no shake) played while jumpscares are reduced.
  std::vector<std::string> PreJumpscareAnims;
  std::vector<std::string> ReducedPreJumpscareAnims;

  void ActivatePreJumpscare(int dollId) override;
  void ActivateJumpscare() override;
  void ActivateJumpscare(int dollId);
  void ShowGameOverPopup();
  void HideDollPartButtons() override;
  void ShowDollPartButtons() override;
  void HideJumpscareDoll() override;
  void ResetJumpscareImages() override;
  void RestoreCamera() override;
  ::Velmo::JumpscareObject* GetJumpscareObject() const;

 private:
  /// The camera's turn before the pre-jumpscare, given back on revive.
  float _rotationBefore = 0;
};

}  // namespace Velmo
