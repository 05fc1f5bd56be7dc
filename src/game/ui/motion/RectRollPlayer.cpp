/*
 * Turns each yes-or-no request into one of two trigger names and passes it to the animator through
 * Trigger.
 */
#include "game/ui/motion/RectRollPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Velmo {

void RectRollPlayer::SetActive(bool isActive) {
  Trigger(isActive ? "SetActive" : "SetDeactive");
}

void RectRollPlayer::PlayEnter(bool fromLeft) {
  Trigger(fromLeft ? "EnterFromLeft" : "EnterFromRight");
}

void RectRollPlayer::PlayExit(bool toLeft) {
  Trigger(toLeft ? "ExitToLeft" : "ExitToRight");
}

void RectRollPlayer::Trigger(const char* name) {
  // Without an animator the request is logged and dropped; it is not replayed once one is set.
  if (!Animator) {
    engine::Log::Warning("RectRollPlayer on {} has no animator", gameObject()->name());
    return;
  }
  Animator->SetTrigger(name);
}

}  // namespace Velmo
