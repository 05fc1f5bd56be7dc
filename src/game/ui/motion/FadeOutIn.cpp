/*
 * Plays the fade clip on an Animator and passes the clip's named events on to the game. Awake
 * registers the calls; StartAnim enables the Animator and StopAnim disables it.
 */
#include "game/ui/motion/FadeOutIn.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace Velmo {

void FadeOutIn::Awake() {
  RegisterCall("StopAnim", [this] { StopAnim(); });
  RegisterCall("ResetTutorial", [this] { ResetTutorial(); });
}

void FadeOutIn::StartAnim() {
  if (!Animator) {
    engine::Log::Warning("FadeOutIn on {} has no animator", gameObject()->name());
    return;
  }
  Animator->SetEnabled(true);
  if (!AnimationClip) {
    engine::Log::Warning("FadeOutIn on {} has no fade clip", gameObject()->name());
    return;
  }
  // The controller's state that plays the fade clip; a state named after
  // the clip otherwise.
  std::string state = AnimationClip->name();
  if (const auto& controller = Animator->controller()) {
    for (const auto& s : controller->states()) {
      // Play takes a state name, not a clip, so the first state holding this very clip supplies
      // the name.
      if (s.clip == AnimationClip) {
        state = s.name;
        break;
      }
    }
  }
  // Starting at time 0 replays the fade from the beginning on a repeated call.
  Animator->Play(state, -1, 0.0f);
}

void FadeOutIn::StopAnim() {
  if (Animator) Animator->SetEnabled(false);
}

void FadeOutIn::ResetTutorial() {
  OnResetTutorial.Invoke();
}

}  // namespace Velmo
