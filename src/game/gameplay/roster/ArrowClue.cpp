/*
 * Starts and stops the tutorial arrow's pointing animation. `PlayAnim` starts it at once or, on an
 * inactive arrow, leaves a flag that `OnEnable` uses up when the arrow shows.
 */
#include "game/gameplay/roster/ArrowClue.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Velmo {

void ArrowClue::Awake() {
  RegisterCall("AnimHasEnded", [this] { AnimHasEnded(); });
}

void ArrowClue::OnEnable() {
  if (!PlayAnimAfterActive) return;
  PlayAnimAfterActive = false;
  PlayPointing();
}

void ArrowClue::PlayPointing() {
  if (!Animator) return;
  // `StopAnim` and `AnimHasEnded` leave the animator disabled, so it is enabled again before
  // playing.
  Animator->SetEnabled(true);
  Animator->Play(AnimationClip, -1, 0);
}

void ArrowClue::PlayAnim() {
  if (AnimCannotBePlayed) return;
  if (!gameObject()->activeInHierarchy()) {
    PlayAnimAfterActive = true;
    return;
  }
  // A run started below is not restarted until a stop method or the end event sets `AnimIsOver`.
  if (!AnimIsOver) return;
  AnimIsOver = false;
  PlayPointing();
}

void ArrowClue::StopAnim() {
  if (Animator) Animator->SetEnabled(false);
  AnimIsOver = true;
}

void ArrowClue::AnimHasEnded() {
  AnimIsOver = true;
  if (Animator) Animator->SetEnabled(false);
}

void ArrowClue::StopAnimV4() {
  if (Animator) Animator->Play(DefaultClip, -1, 0);
  AnimIsOver = true;
}

void ArrowClue::AbsoluteStopAnim() {
  if (Animator) Animator->Play(DefaultClip, -1, 0);
  AnimIsOver = true;
  AnimCannotBePlayed = true;
}

}  // namespace Velmo
