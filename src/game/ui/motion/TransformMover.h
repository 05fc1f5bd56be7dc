#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmo {

/// Moves an object's world position toward one of two reference objects at
/// `Speed` units per second, snapping once within `DISTANCE_MINIMUM`.
class TransformMover : public engine::Behaviour {
 public:
  /// The object moved; this object when unset.
  engine::Ref<engine::Transform> MovedObject;
  engine::Ref<engine::Transform> Source;
  engine::Ref<engine::Transform> Target;
  float Speed = 1.0f;

  void MoveToTarget();
  void MoveToSource();
  /// Stops and jumps to the target's / source's position.
  void ResetToTarget();
  void ResetToSource();
  bool IsMoving() const { return _isMove; }

 protected:
  void Update() override;

 private:
  engine::Transform* Moved() const;
  /// Where the current direction leads; null when that object is unset.
  engine::Transform* Goal() const;
  void JumpTo(engine::Transform* goal, const char* which);

  bool _isMove = false;
  bool _isBackward = false;
};

}  // namespace Velmo
