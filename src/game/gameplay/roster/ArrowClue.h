#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}

namespace Velmo {

/// The tutorial's pointing arrow: plays its pointing animation on request,
/// also when asked while hidden (it plays as soon as it shows), and can be
/// stopped for good.
class ArrowClue : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Animator;
  /// Animation state names of the pointing animation and the rest pose.
  std::string AnimationClip = "Point";
  std::string DefaultClip = "Idle";
  bool PlayAnimAfterActive = false;
  bool AnimIsOver = true;
  bool AnimCannotBePlayed = false;

  void PlayAnim();
  void StopAnim();
  /// Rest pose, and never again.
  void AbsoluteStopAnim();
  void StopAnimV4();
  /// The animation's last event.
  void AnimHasEnded();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void PlayPointing();
};

}  // namespace Velmo
