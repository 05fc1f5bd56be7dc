#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace engine::physics {
class Collider2D;
}

namespace Velmo {

/// Forwards the solid contacts of its object's collider to scene-set events.
class CollisionCallback : public engine::Behaviour, public engine::physics::ICollisionHandler2D {
 public:
  engine::Event<const engine::physics::Collision2D&> OnEnter;
  engine::Event<const engine::physics::Collision2D&> OnStay;
  engine::Event<const engine::physics::Collision2D&> OnExit;

  void OnCollisionEnter2D(const engine::physics::Collision2D& collision) override {
    OnEnter.Invoke(collision);
  }
  void OnCollisionStay2D(const engine::physics::Collision2D& collision) override {
    OnStay.Invoke(collision);
  }
  void OnCollisionExit2D(const engine::physics::Collision2D& collision) override {
    OnExit.Invoke(collision);
  }

 protected:
  void Awake() override;
  /// A trigger collider never reports collisions: that is a scene fault.
  void Start() override;

 private:
  engine::Ref<engine::physics::Collider2D> _collider;
};

}  // namespace Velmo
