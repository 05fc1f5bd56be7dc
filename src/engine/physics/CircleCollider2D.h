#pragma once

#include "engine/physics/Collider2D.h"

namespace engine::physics {

/// A circle around the object's position plus `offset()`. The world radius is
/// `radius()` times the larger of the object's two world scales.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) { SetRadius(radius); }

  float radius() const { return _radius; }
  /// Negative or non-finite values count as 0 (a collider that touches nothing).
  void SetRadius(float value);

 protected:
  ColliderShape2D ComputeWorldShape(const Affine2& localToWorld) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine::physics
