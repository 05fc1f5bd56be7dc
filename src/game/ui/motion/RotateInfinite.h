#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmo {

/// Turns its object about one of its own axes at `Speed` degrees per second,
/// for ever.
class RotateInfinite : public engine::Behaviour {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  float Speed = 50.0f;
  bool IsClockWise = true;
  Direction Type = Direction::X;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _multi = -1.0f;
  engine::Vec3 _baseVector;
};

}  // namespace Velmo
