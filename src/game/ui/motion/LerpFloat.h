#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/Seams.h"

namespace Velmo {

/// Runs one number from a start to a target in `Duration` seconds of game
/// time at constant speed. Every running frame the value goes to the camera
/// zoom (when set) and to the object's `ILerpFloatHandler`; at the end the
/// target goes to the camera zoom only and the object's
/// `ILerpTransformHandler` is told. One run at a time.
class LerpFloat : public engine::Behaviour {
 public:
  /// The camera zoom whose orthographic size this run drives; optional.
  SeamRef<ICameraZoom> CameraZoom;
  float Duration = 1.0f;
  bool IsLerpFloatOngoing = false;
  bool IsLerpFloatPause = false;
  /// The current value.
  float myFloat = 0.0f;
  float targetFloat = 0.0f;

  void BeginLerpFloat(float startFloat, float targetFloat);
  void AbortFloatLerp();
  /// Passes the value to the camera zoom, when one is set.
  void SendFloat(float theFloat);

 protected:
  void OnDisable() override;

 private:
  void RunHasFinished();

  engine::TaskHandle _lerpTask;
};

}  // namespace Velmo
