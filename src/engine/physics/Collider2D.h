#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace engine::physics {

class Physics2DSystem;
class Rigidbody2D;

/// A collider's geometry in world space, as the physics world sees it.
struct ColliderShape2D {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  /// World position of the shape's centre (the object's position plus the
  /// transformed offset).
  Vec2 center{};
  /// World rotation in radians.
  float angle = 0;
  /// Circles: the radius times the larger of the object's two world scales.
  float radius = 0;
  /// Boxes: half the size times the object's world scale on each axis.
  Vec2 halfExtents{};
};

/// Base of the 2D colliders. A collider takes part in the physics world
/// (queries, contacts, callbacks) exactly while it is enabled, its object is
/// active in the hierarchy and a `Physics2DSystem` is installed. It follows
/// its object's world position, z rotation and scale; the world picks up
/// changes before each physics step and before each query.
///
/// A collider moves with the nearest `Rigidbody2D` on its object or a parent;
/// without one it is static. Trigger colliders report overlaps through
/// `ITriggerHandler2D` and never push anything; solid colliders report
/// contacts through `ICollisionHandler2D` when at least one side is a
/// dynamic body.
///
/// Main thread only. Owned by its game object like every component.
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool value);
  /// Centre of the shape in the object's local space.
  Vec2 offset() const { return _offset; }
  void SetOffset(Vec2 value);

  /// The body this collider moves with, or null when it is static on its own.
  Rigidbody2D* attachedRigidbody() const { return _attached; }
  /// Whether the collider is in the physics world right now.
  bool IsInWorld() const { return _system != nullptr; }
  /// The order colliders were created in; queries list their results by it.
  uint64_t creationIndex() const { return _creationIndex; }

  /// The current world geometry, computed from the transform now.
  ColliderShape2D WorldShape() const;
  /// The axis-aligned world bounds of `WorldShape()`.
  Rect bounds() const;
  /// Whether the world point lies inside or on the shape (whether or not the
  /// collider is in the world).
  bool OverlapPoint(Vec2 point) const;

 protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;
  /// The shape for an object whose local-to-world matrix is `localToWorld`.
  virtual ColliderShape2D ComputeWorldShape(const Affine2& localToWorld) const = 0;
  /// Subclasses call this when their geometry parameters change.
  void MarkShapeDirty() { _shapeDirty = true; }

 private:
  friend class Physics2DSystem;

  uint64_t _creationIndex;
  Vec2 _offset{};
  bool _isTrigger = false;

  // Physics world state, owned by the system while the collider is in it.
  Physics2DSystem* _system = nullptr;
  Rigidbody2D* _attached = nullptr;
  b2Body* _ownBody = nullptr;
  b2Fixture* _fixture = nullptr;
  uint64_t _fingerprint = 0;
  ColliderShape2D _shape{};
  Vec2 _localCenter{};
  float _localAngle = 0;
  bool _shapeDirty = true;
  bool _collapsed = false;
};

}  // namespace engine::physics
