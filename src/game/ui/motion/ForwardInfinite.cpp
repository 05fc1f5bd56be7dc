/*
 * Moves an object along one world axis in the fixed step until stopped.
 */
#include "game/ui/motion/ForwardInfinite.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/motion/MoveTowards.h"

namespace Velmo {

void ForwardInfinite::Awake() {
  switch (Move) {
    case Direction::Right:
      _baseVector = {1, 0, 0};
      break;
    case Direction::Up:
      _baseVector = {0, 1, 0};
      break;
    case Direction::Forward:
      _baseVector = {0, 0, 1};
      break;
  }
  // Direction and sign are read once here; later changes to Move or IsBackward have no effect.
  _multi = IsBackward ? -1.0f : 1.0f;
  _isStart = !UseStart;
}

void ForwardInfinite::FixedUpdate() {
  if (!_isStart) return;
  const engine::Vec3 here = transform()->position();
  // The target stays one unit ahead of the current position, so the motion has no end point.
  _nextPosition = here + _baseVector * _multi;
  transform()->SetPosition(
      MoveTowards::Step(here, _nextPosition, Speed * engine::Time::deltaTime()));
}

}  // namespace Velmo
