#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace Velmo {

class GameplayUI;

/// Shakes the camera before a jumpscare; a zoomed-in camera shakes
/// proportionally less.
class CameraShake : public engine::Behaviour {
 public:
  engine::Vec3 InitialPos{0, 0, -10};
  /// The shake radius at the default size, in world units.
  float DefaultShakeStrength = 0.15f;
  /// Set at scene start by the game manager.
  float DefaultOrthographicSize = 5.4f;
  engine::Ref<::Velmo::GameplayUI> GameplayUI;

  void BeginCameraShake(float duration);
  void SetDefaultOrthographicSize(float newSize) { DefaultOrthographicSize = newSize; }
  bool IsShaking() const { return _shaking; }
  /// Ends a running shake at once, the camera back where it started
  /// shaking, as if the shake had run out.
  void StopShake();
  /// A mistake's knock: a few frames of a short, dying jolt, back where it
  /// started. It leaves the camera to any move or shake that comes during it.
  void Jolt();
  bool IsJolting() const { return _jolt.IsRunning(); }

 private:
  engine::Task Shake(float duration);
  engine::Task Knock();
  engine::TaskHandle _jolt;
  engine::Vec3 _joltFrom{};
  void Finish();
  bool _shaking = false;
  engine::TaskHandle _shake;
};

}  // namespace Velmo
