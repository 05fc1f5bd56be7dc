#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Seams.h"
#include "game/ui/motion/ILerpTransformHandler.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Velmo {

class Camera2D;
class LerpFloat;
class LerpTransform;

/// Moves and zooms the camera onto the part being sewn and back, and turns
/// it upside down for a jumpscare.
/// Its float mover sends each size through `ICameraZoom`; both movers sit on
/// the camera object and report their ends through `ILerpTransformHandler`.
class CameraZoom : public engine::Behaviour, public ICameraZoom, public ILerpTransformHandler {
 public:
  engine::Ref<::Velmo::Camera2D> Camera2D;
  engine::Vec3 DefaultCameraPosition{0, 0, -10};
  /// The rest size, recomputed at every zoom-out.
  float DefaultCameraFov = 5.4f;
  engine::Ref<::Velmo::LerpTransform> LerpTransform;
  engine::Ref<::Velmo::LerpFloat> LerpFloat;
  bool IsZoomingOut = false;
  float PreviousOrtoSize = 5.4f;
  engine::Vec3 PreviousCameraPos{0, 0, -10};
  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Transform> CameraTransform;

  void ZoomIn(engine::Vec3 newPos, float newFov);
  void ZoomOut();
  /// Each value of the size mover.
  void ChangeCameraFov(float newFov) override;
  /// The end of either mover.
  void LerpMoveHasFinished() override;
  void RotateUpsideDown();
  void SetCameraSizeDefault();
  void SetCameraSizePreviousSize();
  void SetIsZoomingOut(bool status) { IsZoomingOut = status; }
  ::Velmo::LerpFloat* GetLerpFloat() const;
  ::Velmo::LerpTransform* GetLerpTransform() const;
};

}  // namespace Velmo
