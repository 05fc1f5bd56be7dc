/*
 * Moves a transform in world space between two reference points. The Move methods only choose a
 * direction and raise a flag; Update does the stepping until it arrives or finds no goal. The
 * goal's position is read afresh each frame, so a moving goal is followed, and calling the other
 * Move method midway turns the object round from where it is.
 */
#include "game/ui/motion/TransformMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Const.h"
#include "game/ui/motion/MoveTowards.h"

namespace Velmo {

engine::Transform* TransformMover::Moved() const {
  return MovedObject ? MovedObject.get() : transform();
}

engine::Transform* TransformMover::Goal() const {
  return _isBackward ? Source.get() : Target.get();
}

void TransformMover::MoveToTarget() {
  _isBackward = false;
  _isMove = true;
}

void TransformMover::MoveToSource() {
  _isBackward = true;
  _isMove = true;
}

void TransformMover::ResetToTarget() {
  JumpTo(Target.get(), "target");
}

void TransformMover::ResetToSource() {
  JumpTo(Source.get(), "source");
}

void TransformMover::JumpTo(engine::Transform* goal, const char* which) {
  // Stopped even when the goal is missing, so Update cannot carry on an earlier move.
  _isMove = false;
  if (!goal) {
    engine::Log::Warning("TransformMover on {} has no {}", gameObject()->name(), which);
    return;
  }
  Moved()->SetPosition(goal->position());
}

void TransformMover::Update() {
  if (!_isMove) return;
  engine::Transform* goal = Goal();
  if (!goal) {
    engine::Log::Warning("TransformMover on {} has no {}", gameObject()->name(),
                         _isBackward ? "source" : "target");
    _isMove = false;
    return;
  }
  engine::Transform* moved = Moved();
  const engine::Vec3 here = moved->position();
  const engine::Vec3 there = goal->position();
  if (engine::Vec3::Distance(here, there) <= Const::DISTANCE_MINIMUM) {
    moved->SetPosition(there);
    _isMove = false;
    return;
  }
  // Step never overshoots: at Speed 2 a frame of 0.5 seconds covers at most 1 unit. Landing
  // exactly on the goal leaves the flag set until the next frame's distance check.
  moved->SetPosition(MoveTowards::Step(here, there, engine::Time::deltaTime() * Speed));
}

}  // namespace Velmo
