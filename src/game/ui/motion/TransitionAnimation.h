#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class RectTransform;
}

namespace Velmo {

/// Slides a rectangle `Distance` units away from where it was created, in
/// `Duration` seconds of game time at constant speed.
class TransitionAnimation : public engine::Behaviour {
 public:
  enum class Direction { Up = 0, Down = 1, Right = 2, Left = 3 };

  Direction Type = Direction::Up;
  float Distance = 0.0f;
  float Duration = 1.0f;
  /// The rectangle slid; the object's own when unset.
  engine::Ref<engine::RectTransform> Rect;

  /// Starts a slide from the origin; a slide already running is not stopped.
  void Play();
  /// Puts the rectangle back at its origin.
  void ResetAnimation();

 protected:
  void Awake() override;

 private:
  engine::RectTransform* Target() const;
  engine::Task Slide(engine::Vec3 target);

  engine::Vec3 _origin;
  double _startTime = 0;
};

}  // namespace Velmo
