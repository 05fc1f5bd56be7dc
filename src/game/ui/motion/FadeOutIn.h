#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AnimationClip;
class Animator;
}  // namespace engine

namespace Velmo {

/// The full-screen fade that closes the tutorial. Its clip raises the
/// animation event "ResetTutorial" at the darkest moment, which ends the
/// tutorial behind the black; "StopAnim" may be raised by the clip too.
class FadeOutIn : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Animator;
  std::shared_ptr<const engine::AnimationClip> AnimationClip;
  /// Raised by `ResetTutorial`; the game scene binds it to the tutorial
  /// script's `ResetTutorial`.
  engine::Event<> OnResetTutorial;

  /// Enables the controller and plays `AnimationClip` from its start.
  void StartAnim();
  void StopAnim();
  /// Ends the tutorial (bound to the fade clip's event).
  void ResetTutorial();

 protected:
  void Awake() override;
};

}  // namespace Velmo
