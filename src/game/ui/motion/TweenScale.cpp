/*
 * Grows or shrinks an object in a straight line between two scale vectors; Play sets the first and
 * Update steps to the second.
 */
#include "game/ui/motion/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Const.h"
#include "game/ui/motion/MoveTowards.h"

namespace Velmo {

engine::Transform* TweenScale::Target() const {
  return ScaledObject ? ScaledObject.get() : transform();
}

void TweenScale::Play() {
  Target()->SetLocalScale(From);
  _isPlay = true;
}

void TweenScale::Update() {
  if (!_isPlay) return;
  engine::Transform* target = Target();
  const engine::Vec3 scale = target->localScale();
  if (engine::Vec3::Distance(scale, To) <= Const::DISTANCE_MINIMUM) {
    target->SetLocalScale(To);
    _isPlay = false;
    return;
  }
  // Speed measures vector length: from (0,0,0) to (1,1,1) is about 1.73 units, so Speed 1 takes
  // about 1.73 seconds.
  target->SetLocalScale(MoveTowards::Step(scale, To, engine::Time::deltaTime() * Speed));
}

}  // namespace Velmo
