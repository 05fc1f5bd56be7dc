/*
 * Slides a rectangle along a straight line from the local position recorded in Awake. Play turns
 * the direction into an offset and starts the Slide task, which computes each position from that
 * origin and the elapsed time, not from the previous position. A replay therefore starts at the
 * origin again, and ResetAnimation returns there.
 */
#include "game/ui/motion/TransitionAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Velmo {

engine::RectTransform* TransitionAnimation::Target() const {
  return Rect ? Rect.get() : gameObject()->rectTransform();
}

void TransitionAnimation::Awake() {
  if (auto* rect = Target()) _origin = rect->localPosition();
}

void TransitionAnimation::Play() {
  if (!Target()) {
    engine::Log::Warning("TransitionAnimation on {} has no rectangle", gameObject()->name());
    return;
  }
  _startTime = engine::Time::time();
  engine::Vec3 offset;
  switch (Type) {
    case Direction::Up:
      offset = {0, Distance, 0};
      break;
    case Direction::Down:
      offset = {0, -Distance, 0};
      break;
    case Direction::Right:
      offset = {Distance, 0, 0};
      break;
    case Direction::Left:
      offset = {-Distance, 0, 0};
      break;
  }
  StartTask(Slide(_origin + offset));
}

void TransitionAnimation::ResetAnimation() {
  if (auto* rect = Target()) rect->SetLocalPosition(_origin);
}

engine::Task TransitionAnimation::Slide(engine::Vec3 target) {
  float elapsed = 0.0f;
  while (true) {
    // Looked up again after each wait, so the slide ends quietly if the rectangle is gone.
    engine::RectTransform* rect = Target();
    if (!rect) co_return;
    // Tested before the division below, so a Duration of 0 jumps straight to the target.
    if (elapsed >= Duration) {
      rect->SetLocalPosition(target);
      co_return;
    }
    const float t = engine::math::Clamp01(elapsed / Duration);
    rect->SetLocalPosition(_origin + (target - _origin) * t);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
}

}  // namespace Velmo
