#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point{};
  /// Points away from the other collider, towards the receiving object: the
  /// direction that separates the receiver from the other.
  Vec2 normal{};
  /// Negative while the shapes overlap.
  float separation = 0;
};

/// What a collision callback receives, seen from the receiving object. Valid
/// only during the callback; copy what must be kept.
struct Collision2D {
  static constexpr int MAX_CONTACTS = 2;

  /// The other object's collider.
  Collider2D* collider = nullptr;
  /// The receiving object's own collider.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other body's velocity minus the receiver's.
  Vec2 relativeVelocity{};
  /// 0 on exit.
  int contactCount = 0;
  ContactPoint2D contacts[MAX_CONTACTS]{};

  /// The other object.
  GameObject* gameObject() const;
};

}  // namespace engine::physics
