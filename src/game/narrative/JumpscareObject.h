#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Image;
}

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
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  /// The flashes the clips light up; put out when the stage is reset.
  std::vector<engine::Ref<engine::Image>> JumpscareImages;
  engine::Color DeactivatedColor{1, 1, 1, 0};
  /// A component implementing `IGameStory`; may be unset.
  engine::Ref<engine::Component> GameStoryManager;

  void StartJumpscareAnim(int dollId);
  void JumpscareAnimFinished();
  void ResetJumpscare() { ResetJumpscareImages(); }
  void ResetJumpscareImages();
  void HideJumpscareDoll(int dollId);
  void HideCurrentJumpscareDoll() { HideJumpscareDoll(CurrentJumpscareDollId); }
  void SetCameraSizeToPreviousSize();

 private:
  ::Velmo::JumpscareDolls* DollAt(int index) const;
};

}  // namespace Velmo
