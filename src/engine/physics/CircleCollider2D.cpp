/*
 * Clamps the radius to a finite, non-negative value and scales it by the longer matrix column.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void CircleCollider2D::SetRadius(float value) {
  _radius = std::isfinite(value) && value > 0 ? value : 0.0f;
  MarkShapeDirty();
}

ColliderShape2D CircleCollider2D::ComputeWorldShape(const Affine2& m) const {
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Circle;
  s.center = m.Apply(offset());
  s.angle = std::atan2(m.b, m.a);
  const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  // One factor keeps it round: radius 0.5 under scales 2 and 3 becomes 1.5.
  s.radius = _radius * std::max(sx, sy);
  return s;
}

}  // namespace engine::physics
