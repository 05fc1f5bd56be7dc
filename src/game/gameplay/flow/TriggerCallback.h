#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ITriggerHandler2D.h"

namespace engine::physics {
class Collider2D;
}

namespace Velmo {

/// Forwards the trigger contacts of its object to scene-set events, with
/// the other collider.
class TriggerCallback : public engine::Behaviour, public engine::physics::ITriggerHandler2D {
 public:
  engine::Event<engine::physics::Collider2D*> OnEnter;
  engine::Event<engine::physics::Collider2D*> OnStay;
  engine::Event<engine::physics::Collider2D*> OnExit;

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override { OnEnter.Invoke(other); }
  void OnTriggerStay2D(engine::physics::Collider2D* other) override { OnStay.Invoke(other); }
  void OnTriggerExit2D(engine::physics::Collider2D* other) override { OnExit.Invoke(other); }
};

}  // namespace Velmo
