#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace engine {
class Animator;
}

namespace Velmo {

class SoundCaption;
class CameraZoom;
class GameDataManager;
class GameplayUI;
class JumpscareObject;

/// One doll's jumpscare: its close-up clip with the sting at a marked frame,
/// then a pause in real time before the stage decides what follows. The
/// clip's events call "PlaySfx" and "JumpscareAnimFinished" by name.
class JumpscareDolls : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::JumpscareObject> JumpscareObject;
  engine::Ref<engine::Animator> Animator;
  /// The state played; it bears the clip's name.
  std::string JumpscareAnimClip;
  /// The gentler state played while jumpscares are reduced.
  std::string ReducedAnimClip;
  engine::Ref<::Velmo::CameraZoom> CameraZoom;
  engine::Ref<::Velmo::GameplayUI> GameplayUI;
  /// Names the sound it plays; may be unset.
  engine::Ref<::Velmo::SoundCaption> Caption;
  /// The progress store, with the player's effects volume.
  engine::Ref<::Velmo::GameDataManager> GameData;
  /// Real seconds between the end of the clip and what follows.
  float DelayAfterFinish = 1.0f;
  /// How loud the sting is while jumpscares are reduced (0 to 1 of the
  /// effects volume); the channel itself stays at the player's volume.
  float ReducedStingVolume = 0.35f;

  void StartJumpscareAnim();
  void PlaySfx(int sfxIndex);
  void JumpscareAnimFinished();
  void HideJumpscare();
  void SetCameraSizeToPreviousSize();
  /// Whether the finish delay is running.
  bool IsFinishing() const { return _finish.IsRunning(); }

 protected:
  void Awake() override;

 private:
  engine::Task StartJumpscareAnimWithDelay();
  engine::Task FinishWithDelay();

  engine::TaskHandle _start;
  engine::TaskHandle _finish;
};

}  // namespace Velmo
