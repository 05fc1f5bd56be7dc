#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmo {

/// Turns its object about y at 100 degrees per second, for ever.
class Rotate : public engine::Behaviour {
 public:
  static constexpr float DEGREES_PER_SECOND = 100.0f;

  engine::Vec3 angle;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Velmo
