#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine::physics {

class Collider2D;

/// Queries on the installed `Physics2DSystem`. Each query first brings the
/// colliders in step with their transforms, so an object moved this frame is
/// found where it now is. Results list colliders in the order they were
/// created (`Collider2D::creationIndex()`): deterministic and independent of
/// Box2D's internal order, so with several hits the last one is the most
/// recently created collider. Only colliders in the world are found (enabled,
/// on an active object). Returned pointers are valid until the next
/// destruction phase. Without an installed system, queries find nothing and
/// log a warning once. Main thread only.
class Physics2D {
 public:
  /// Allocates the returned vector; prefer the overload below every frame.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius);
  /// Fills the caller's vector (cleared first); returns the count.
  static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results);
  /// The first in creation order, or null.
  static Collider2D* OverlapCircle(Vec2 center, float radius);
  static Collider2D* OverlapPoint(Vec2 point);
  static int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results);

  static void SyncTransforms();
  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
};

}  // namespace engine::physics
