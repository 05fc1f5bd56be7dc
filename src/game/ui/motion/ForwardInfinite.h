#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmo {

/// Moves its object endlessly along a world axis at `Speed` units per
/// second, in the physics step.
class ForwardInfinite : public engine::Behaviour {
 public:
  enum class Direction { Right = 0, Up = 1, Forward = 2 };

  float Speed = 1.0f;
  Direction Move = Direction::Forward;
  bool IsBackward = false;
  /// Wait for `StartMove` instead of moving from creation.
  bool UseStart = false;

  void StartMove() { _isStart = true; }
  void StopMove() { _isStart = false; }
  bool IsMoving() const { return _isStart; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  float _multi = 1.0f;
  bool _isStart = false;
  engine::Vec3 _baseVector;
  engine::Vec3 _nextPosition;
};

}  // namespace Velmo
