/*
 * Finds the collider on its own object in Awake, then logs an error in Start if it is a trigger;
 * an object without a collider passes silently.
 */
#include "game/gameplay/flow/CollisionCallback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace Velmo {

void CollisionCallback::Awake() {
  _collider = gameObject()->GetComponent<engine::physics::Collider2D>();
}

void CollisionCallback::Start() {
  if (engine::physics::Collider2D* collider = _collider.get(); collider && collider->isTrigger())
    engine::Log::Error("Collider is Trigger, the collision Event will not function");
}

}  // namespace Velmo
