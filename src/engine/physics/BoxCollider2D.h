#pragma once

#include "engine/physics/Collider2D.h"

namespace engine::physics {

/// A rectangle of `size()` centred on the object's position plus `offset()`,
/// turned with the object's world z rotation and stretched by its world
/// scale (it stays a rectangle under a skewing parent).
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) { SetSize(size); }

  Vec2 size() const { return _size; }
  /// Negative or non-finite sides count as 0 (a collider that touches nothing).
  void SetSize(Vec2 value);

 protected:
  ColliderShape2D ComputeWorldShape(const Affine2& localToWorld) const override;

 private:
  Vec2 _size{1, 1};
};

}  // namespace engine::physics
