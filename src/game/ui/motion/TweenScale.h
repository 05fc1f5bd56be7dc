#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmo {

/// Scales an object from `From` toward `To` at `Speed` units per second
/// (the distance between the scale vectors), snapping to `To` once within
/// `DISTANCE_MINIMUM`.
class TweenScale : public engine::Behaviour {
 public:
  /// The object scaled; this object when unset.
  engine::Ref<engine::Transform> ScaledObject;
  engine::Vec3 From{0, 0, 0};
  engine::Vec3 To{1, 1, 1};
  float Speed = 1.0f;

  void Play();
  bool IsPlaying() const { return _isPlay; }

 protected:
  void Update() override;

 private:
  engine::Transform* Target() const;

  bool _isPlay = false;
};

}  // namespace Velmo
