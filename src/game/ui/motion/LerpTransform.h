#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace Velmo {

/// Moves its object's local position from where it is to a target in
/// `Duration` seconds of game time, at constant speed; the move can be
/// paused, resumed and aborted. At the end of every move the object's
/// `ILerpTransformHandler` is told. One move at a time: beginning while a
/// move runs only updates the recorded fields; to retarget, abort first.
class LerpTransform : public engine::Behaviour {
 public:
  float Duration = 1.0f;
  bool IsMoveOngoing = false;
  bool IsMovePause = false;

  /// The object's local position when the last move was asked for.
  engine::Vec3 myPos;
  /// The given start of the last random-phase move.
  engine::Vec3 startPos;
  engine::Vec3 targetPos;

  /// To (x, y) with z going to 0.
  void BeginLerpMove(engine::Vec2 target);
  void BeginLerpMove(engine::Vec3 target);
  /// From `start` to `target` (z 0) with the clock started at a random
  /// moment between 0 and 0.9 seconds, so part of the path is skipped.
  void BeginLerpMoveRandom(engine::Vec2 start, engine::Vec2 target);

  /// Stops where it is, without telling the handler.
  void AbortMoveLerp();
  void PauseMoveLerp() { IsMovePause = true; }
  void ResumeMoveLerp() { IsMovePause = false; }

 protected:
  void OnDisable() override;

 private:
  void StartMove(engine::Vec3 from, engine::Vec3 to, float elapsed);
  void MoveHasFinished();

  engine::TaskHandle _moveTask;
};

}  // namespace Velmo
