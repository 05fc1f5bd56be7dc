#include "game/ui/motion/LerpFloat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/motion/ILerpFloatHandler.h"
#include "game/ui/motion/ILerpTransformHandler.h"
#include "game/ui/motion/LerpRun.h"

namespace Velmo {

void LerpFloat::BeginLerpFloat(float startFloat, float target) {
  myFloat = startFloat;
  targetFloat = target;
  // The running task has its own copies of start and target, so the fields just written do not
  // redirect it.
  if (IsLerpFloatOngoing) return;
  if (!gameObject()->activeInHierarchy()) {
    engine::Log::Warning("LerpFloat on {} cannot run while inactive", gameObject()->name());
    return;
  }
  // The handler is the one present when the run starts, held through a weak
  // reference so that one destroyed during the run is simply skipped.
  engine::Ref<engine::Component> handlerOwner;
  ILerpFloatHandler* handler = GetComponent<ILerpFloatHandler>();
  if (handler) handlerOwner = dynamic_cast<engine::Component*>(handler);
  auto handle = StartTask(LerpRun::Run(
      Duration, IsLerpFloatOngoing, IsLerpFloatPause, startFloat, target, 0.0f,
      [this, handler, handlerOwner](float value) {
        myFloat = value;
        SendFloat(value);
        if (handler && handlerOwner) handler->SendFloat(value);
      },
      [this](float value) {
        // The final value goes to the camera zoom only.
        myFloat = value;
        SendFloat(value);
        RunHasFinished();
      }));
  // With Duration 0 the run ends inside StartTask, and the finish handler may already have stored
  // a newer run's handle, which this finished one must not replace.
  if (handle.IsRunning()) _lerpTask = handle;
}

void LerpFloat::AbortFloatLerp() {
  StopTask(_lerpTask);
  _lerpTask = {};
  IsLerpFloatOngoing = false;
  IsLerpFloatPause = false;
}

void LerpFloat::SendFloat(float theFloat) {
  if (ICameraZoom* zoom = CameraZoom.get()) zoom->ChangeCameraFov(theFloat);
}

void LerpFloat::OnDisable() {
  if (!gameObject()->activeInHierarchy()) {
    _lerpTask = {};
    IsLerpFloatOngoing = false;
  }
}

void LerpFloat::RunHasFinished() {
  // Cleared before the call, because the handler may begin a new run and store its handle here.
  _lerpTask = {};
  if (auto* handler = GetComponent<ILerpTransformHandler>()) handler->LerpMoveHasFinished();
}

}  // namespace Velmo
