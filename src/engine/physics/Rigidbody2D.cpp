/*
 * Keeps a body's settings and velocities in plain fields and passes them on to the physics system
 * or the Box2D body while those pointers are set. Setters therefore work at any time, in the world
 * or out of it.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics2DSystem.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine::physics {

Rigidbody2D::~Rigidbody2D() {
  if (_system) _system->Unregister(this);
}

void Rigidbody2D::OnEnable() {
  if (Physics2DSystem* system = Physics2DSystem::Current()) system->Register(this);
}

void Rigidbody2D::OnDisable() {
  if (_system) _system->Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _type = type;
  if (_system) _system->ApplyBodySettings(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  // NaN or infinity is dropped and the previous scale stays.
  if (!std::isfinite(scale)) return;
  _gravityScale = scale;
  if (_system) _system->ApplyBodySettings(this);
}

void Rigidbody2D::SetFixedRotation(bool value) {
  _fixedRotation = value;
  if (_system) _system->ApplyBodySettings(this);
}

Vec2 Rigidbody2D::velocity() const {
  // While a body exists the simulation owns the velocity, so the field serves only as the value
  // for when there is none.
  if (!_body) return _velocity;
  const b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
  _velocity = velocity;
  if (_body) _body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
  // Box2D works in radians: 180 degrees per second is stored there as about 3.14.
  return _body ? _body->GetAngularVelocity() * RAD2DEG : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

float Rigidbody2D::mass() const {
  return _body ? _body->GetMass() : 0.0f;
}

}  // namespace engine::physics
