#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmo {

class LerpTransform;

/// The siamese twins' shared body: it slides to the sewing place with the
/// twin that moves it and stays there once the twins are attached.
class SiameseBody : public engine::Behaviour {
 public:
  engine::Ref<Velmo::LerpTransform> LerpTransform;
  engine::Vec3 AttachedPos;
  engine::Vec3 DettachedPos;
  bool IsAttached = false;

  /// Towards `AttachedPos`, marking the body attached; false does nothing.
  void LerpBody(bool isAttaching);
  void ResetBodyPos();
  /// Not attached, any move aborted.
  void ResetLerp();
  engine::Vec3 GetDettachedPos() const { return DettachedPos; }
  bool GetIsAttached() const { return IsAttached; }
};

}  // namespace Velmo
