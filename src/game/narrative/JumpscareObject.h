#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Seams.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
namespace audio {
class AudioClip;
}
}  // namespace engine

namespace Velmo {

class GameStatusManager;
class IGameStory;
class JumpscareDolls;
class JumpscareManager;

/// Which clip belongs to which doll; the clip itself lives on the doll's
/// stage entry.
struct JumpscareAnimStruct {
  int DollId = 0;
};

/// The jumpscare stage: finds the doll's jumpscare, puts the stage back
/// afterwards and decides what follows it (the ending story while it is
/// unlocked and unseen, otherwise the game-over popup).
class JumpscareObject : public engine::Behaviour {
 public:
  /// Entry i carries doll id i; `JumpscareDolls` keeps the same order.
  std::vector<JumpscareAnimStruct> JumpscareAnims;
  std::vector<engine::Ref<::Velmo::JumpscareDolls>> JumpscareDolls;
  int CurrentJumpscareDollId = 0;
  engine::Ref<::Velmo::JumpscareManager> JumpscareManager;
  /// The stage's own animator, beside the dolls': its clip plays with every
  /// jumpscare and its events reach `PlaySfx` on this object.
  engine::Ref<engine::Animator> Animator;
  /// The state it plays; it bears the clip's name.
  std::string StageAnimClip;
  /// The stage's sounds, by the index its clip's events give.
  std::vector<std::shared_ptr<engine::audio::AudioClip>> SfxClips;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  /// The flashes the clips light up; put out when the stage is reset.
  std::vector<engine::Ref<engine::Image>> JumpscareImages;
  engine::Color DeactivatedColor{1, 1, 1, 0};
  /// A component implementing `IGameStory`; may be unset.
  SeamRef<IGameStory> GameStoryManager;

  void StartJumpscareAnim(int dollId);
  void JumpscareAnimFinished();
  void ResetJumpscare() { ResetJumpscareImages(); }
  void ResetJumpscareImages();
  void HideJumpscareDoll(int dollId);
  void HideCurrentJumpscareDoll() { HideJumpscareDoll(CurrentJumpscareDollId); }
  void SetCameraSizeToPreviousSize();
  void PlaySfx(int sfxIndex);

 protected:
  void Awake() override;

 private:
  ::Velmo::JumpscareDolls* DollAt(int index) const;
};

}  // namespace Velmo
