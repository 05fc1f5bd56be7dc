#pragma once

#include "engine/physics/Collision2D.h"

namespace engine::physics {

/// Implemented by a component that wants contact notifications between solid
/// colliders. Found and called like `ITriggerHandler2D`; Box2D reports solid
/// contacts only when at least one of the two bodies is dynamic.
class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  /// Carries no contact points.
  virtual void OnCollisionExit2D(const Collision2D&) {}
};

}  // namespace engine::physics
