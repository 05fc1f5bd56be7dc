/*
 * Starts the position and size movers together for a zoom, receives each interpolated size back,
 * and ends a zoom-out on the first report that a mover is done. A jumpscare borrows the same
 * camera: one call remembers the framing and applies the rest size, a later one restores it, so
 * the two belong in that order.
 */
#include "game/gameplay/flow/CameraZoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/flow/Camera2D.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

void CameraZoom::ZoomIn(engine::Vec3 newPos, float newFov) {
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) camera2D->IsOn = false;
  if (::Velmo::LerpTransform* mover = LerpTransform.get()) mover->BeginLerpMove(newPos);
  engine::Camera* camera = Camera.get();
  if (::Velmo::LerpFloat* sizer = LerpFloat.get(); sizer && camera)
    sizer->BeginLerpFloat(camera->orthographicSize(), newFov);
}

void CameraZoom::ZoomOut() {
  if (::Velmo::LerpTransform* mover = LerpTransform.get())
    mover->BeginLerpMove(DefaultCameraPosition);
  IsZoomingOut = true;
  // Computed afresh, so a screen that changed size during the zoom-in still gets a fitting rest
  // size.
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) DefaultCameraFov = camera2D->GetOrtoSize();
  engine::Camera* camera = Camera.get();
  if (::Velmo::LerpFloat* sizer = LerpFloat.get(); sizer && camera)
    sizer->BeginLerpFloat(camera->orthographicSize(), DefaultCameraFov);
}

void CameraZoom::ChangeCameraFov(float newFov) {
  if (engine::Camera* camera = Camera.get()) camera->SetOrthographicSize(newFov);
}

// A zoom-in's end is ignored, so `Camera2D::IsOn` stays false for as long as the camera is zoomed
// in.
void CameraZoom::LerpMoveHasFinished() {
  // Whichever mover ends first finishes the zoom-out; the other's end is moot.
  if (!IsZoomingOut) return;
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) camera2D->IsOn = true;
  IsZoomingOut = false;
}

void CameraZoom::RotateUpsideDown() {
  // Added to the present rotation, so a second call turns the view upright again.
  if (engine::Transform* t = CameraTransform.get())
    t->SetLocalRotation(t->localRotation() + 180.0f);
}

void CameraZoom::SetCameraSizeDefault() {
  engine::Camera* camera = Camera.get();
  engine::Transform* t = CameraTransform.get();
  // The pre-jumpscare's shake outlasts it; ended here, it puts the camera
  // back where it stood, so what is remembered is the framing before the
  // shake and not one shaken step of it.
  if (t)
    if (auto* shake = t->gameObject()->GetComponent<CameraShake>()) shake->StopShake();
  // Both values must be read before the two calls below overwrite them, or
  // `SetCameraSizePreviousSize` would restore the rest framing.
  if (camera) PreviousOrtoSize = camera->orthographicSize();
  if (t) PreviousCameraPos = t->localPosition();
  if (::Velmo::Camera2D* camera2D = Camera2D.get()) camera2D->ChangeOrtoPublic();
  if (t) t->SetLocalPosition({0, 0, -10});
}

void CameraZoom::SetCameraSizePreviousSize() {
  if (engine::Camera* camera = Camera.get()) camera->SetOrthographicSize(PreviousOrtoSize);
  if (engine::Transform* t = CameraTransform.get()) t->SetLocalPosition(PreviousCameraPos);
}

::Velmo::LerpFloat* CameraZoom::GetLerpFloat() const {
  return LerpFloat.get();
}
::Velmo::LerpTransform* CameraZoom::GetLerpTransform() const {
  return LerpTransform.get();
}

}  // namespace Velmo
