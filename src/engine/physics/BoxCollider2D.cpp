/*
 * Clamps the box's sides and builds its world shape from the matrix columns: the first gives the
 * angle, the two lengths the scales.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine::physics {

void BoxCollider2D::SetSize(Vec2 value) {
  _size = {std::isfinite(value.x) && value.x > 0 ? value.x : 0.0f,
           std::isfinite(value.y) && value.y > 0 ? value.y : 0.0f};
  MarkShapeDirty();
}

ColliderShape2D BoxCollider2D::ComputeWorldShape(const Affine2& m) const {
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Box;
  s.center = m.Apply(offset());
  s.angle = std::atan2(m.b, m.a);
  // Lengths drop the sign of a mirrored scale: width 3 at scale -2 gives half extent 3.
  const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  s.halfExtents = {_size.x * 0.5f * sx, _size.y * 0.5f * sy};
  return s;
}

}  // namespace engine::physics
