#pragma once

namespace Velmo {

/// Receives every intermediate value of a running `LerpFloat` on the same
/// object (not the final one: the end is reported through
/// `ILerpTransformHandler`).
class ILerpFloatHandler {
 public:
  virtual ~ILerpFloatHandler() = default;
  virtual void SendFloat(float theFloat) = 0;
};

}  // namespace Velmo
