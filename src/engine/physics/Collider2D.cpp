/*
 * Ties a collider to the installed physics system and answers geometric questions about it.
 * Enabling registers it, disabling or destroying unregisters it, and the pointer held in _system
 * tells which state applies. SetOffset only marks the shape for the next sync, whereas bounds and
 * point tests recompute it from the transform and need no physics world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2DSystem.h"

#include <cmath>

namespace engine::physics {
namespace {
// Creation order is the order of every query result; one counter for the
// process keeps it total even across engines.
uint64_t g_nextCreationIndex = 1;

bool IsCollapsed(const ColliderShape2D& s) {
  // Negated so that a NaN counts as collapsed too.
  if (s.kind == ColliderShape2D::Kind::Circle) return !(s.radius > 0);
  return !(s.halfExtents.x > 0 && s.halfExtents.y > 0);
}
}  // namespace

Collider2D::Collider2D() : _creationIndex(g_nextCreationIndex++) {}

Collider2D::~Collider2D() {
  if (_system) _system->Unregister(this);
}

void Collider2D::OnEnable() {
  if (Physics2DSystem* system = Physics2DSystem::Current()) system->Register(this);
}

void Collider2D::OnDisable() {
  if (_system) _system->Unregister(this);
}

void Collider2D::SetIsTrigger(bool value) {
  if (_isTrigger == value) return;
  _isTrigger = value;
  if (_system) _system->ApplyTrigger(this);
}

void Collider2D::SetOffset(Vec2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {};
  _offset = value;
  MarkShapeDirty();
}

ColliderShape2D Collider2D::WorldShape() const {
  return ComputeWorldShape(transform()->localToWorldMatrix());
}

Rect Collider2D::bounds() const {
  const ColliderShape2D s = WorldShape();
  Vec2 extent;
  if (s.kind == ColliderShape2D::Kind::Circle) {
    extent = {s.radius, s.radius};
  } else {
    const float c = std::fabs(std::cos(s.angle)), n = std::fabs(std::sin(s.angle));
    // Half extents (2, 1) turned by 90 degrees give (1, 2).
    extent = {c * s.halfExtents.x + n * s.halfExtents.y, n * s.halfExtents.x + c * s.halfExtents.y};
  }
  return {s.center.x - extent.x, s.center.y - extent.y, extent.x * 2, extent.y * 2};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  const ColliderShape2D s = WorldShape();
  if (IsCollapsed(s)) return false;
  const Vec2 d = point - s.center;
  if (s.kind == ColliderShape2D::Kind::Circle) return d.SqrLength() <= s.radius * s.radius;
  const float c = std::cos(s.angle), n = std::sin(s.angle);
  // Turns the point back by the shape's angle, so a rotated box is tested as an upright one.
  const Vec2 local{c * d.x + n * d.y, -n * d.x + c * d.y};
  return std::fabs(local.x) <= s.halfExtents.x && std::fabs(local.y) <= s.halfExtents.y;
}

}  // namespace engine::physics
