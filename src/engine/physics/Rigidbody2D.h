#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

class b2Body;

namespace engine::physics {

class Physics2DSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Makes its object a physics body: the colliders on the object and its
/// children (up to a nearer body) move with it. A dynamic body is moved by
/// the simulation and writes its world position and z rotation back into the
/// transform after each step; a kinematic body moves by its velocity; any
/// body follows its transform when code moves the transform (a teleport).
///
/// In the world while its object is active in the hierarchy and a
/// `Physics2DSystem` is installed. Main thread only.
class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic) : _type(type) {}
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _type; }
  void SetBodyType(RigidbodyType2D type);
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  /// World units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  bool fixedRotation() const { return _fixedRotation; }
  void SetFixedRotation(bool value);
  /// From the attached colliders (density 1); 0 for non-dynamic bodies.
  float mass() const;

  bool IsInWorld() const { return _system != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DSystem;

  RigidbodyType2D _type;
  float _gravityScale = 1;
  Vec2 _velocity{};
  float _angularVelocity = 0;  // degrees per second
  bool _fixedRotation = false;

  Physics2DSystem* _system = nullptr;
  b2Body* _body = nullptr;
  uint64_t _fingerprint = 0;
};

}  // namespace engine::physics
