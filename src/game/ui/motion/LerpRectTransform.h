#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class RectTransform;
}

namespace Velmo {

/// Moves a rectangle's anchored position, or changes its size, to a target
/// in `Duration` seconds of game time at constant speed. A finished move
/// tells the object's `ILerpRectTransformListener`; a finished resize tells
/// nobody. One move and one resize at a time: beginning while one runs only
/// updates the recorded fields.
class LerpRectTransform : public engine::Behaviour {
 public:
  float Duration = 1.0f;
  /// The rectangle moved; the object's own when unset.
  engine::Ref<engine::RectTransform> Rect;
  bool IsMoveOngoing = false;
  bool IsMovePause = false;
  bool IsResizeOngoing = false;
  bool IsResizePause = false;

  engine::Vec2 myPos;
  engine::Vec2 targetPos;
  engine::Vec2 mySize;
  engine::Vec2 targetSize;

  void BeginLerpMove(engine::Vec2 target);
  void BeginLerpResize(engine::Vec2 target);
  /// Stops the move where it is, without telling the listener.
  void AbortMoveLerp();
  void PauseMoveLerp() { IsMovePause = true; }
  void ResumeMoveLerp() { IsMovePause = false; }
  void SetIsMovePause(bool status) { IsMovePause = status; }

 protected:
  void OnDisable() override;

 private:
  engine::RectTransform* Target() const;
  bool CanRun() const;
  void MoveHasFinished();

  engine::Vec2 _origin;
  double _startTime = 0;
  engine::TaskHandle _moveTask;
  engine::TaskHandle _resizeTask;
};

}  // namespace Velmo
