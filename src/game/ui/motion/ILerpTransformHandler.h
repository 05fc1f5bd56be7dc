#pragma once

namespace Velmo {

/// Told when a `LerpTransform` move or a `LerpFloat` run has reached its
/// target. Implemented by a component on the mover's own object; the first
/// such component found receives the call.
class ILerpTransformHandler {
 public:
  virtual ~ILerpTransformHandler() = default;
  virtual void LerpMoveHasFinished() = 0;
};

}  // namespace Velmo
