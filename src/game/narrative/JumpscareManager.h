#pragma once

#include "engine/core/Component.h"
#include "game/core/Seams.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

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
  /// The channel of the stage's own sounds, at the player's effects volume.
  engine::Ref<engine::audio::AudioSource> AudioSource;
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
  /// Plays `sfxClip` once over whatever plays, at the effects volume.
  void PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& sfxClip);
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
