#pragma once

namespace Velmo {

/// Told when a `LerpRectTransform` move has reached its target (resizes
/// report nothing). Implemented by a component on the mover's own object.
class ILerpRectTransformListener {
 public:
  virtual ~ILerpRectTransformListener() = default;
  virtual void LerpHasFinished() = 0;
};

}  // namespace Velmo
