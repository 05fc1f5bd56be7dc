#include "game/ui/motion/LerpTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/ui/motion/ILerpTransformHandler.h"
#include "game/ui/motion/LerpRun.h"

namespace Velmo {

namespace {
// The random-phase move of the sweep needle starts somewhere in its first
// 0.9 seconds, so consecutive sweeps never line up.
constexpr float RANDOM_START_MAXIMUM = 0.9f;
}  // namespace

void LerpTransform::BeginLerpMove(engine::Vec2 target) {
  BeginLerpMove(engine::Vec3(target.x, target.y, 0.0f));
}

void LerpTransform::BeginLerpMove(engine::Vec3 target) {
  myPos = transform()->localPosition();
  targetPos = target;
  if (!IsMoveOngoing) StartMove(myPos, targetPos, 0.0f);
}

void LerpTransform::BeginLerpMoveRandom(engine::Vec2 start, engine::Vec2 target) {
  startPos = engine::Vec3(start.x, start.y, 0.0f);
  targetPos = engine::Vec3(target.x, target.y, 0.0f);
  myPos = transform()->localPosition();
  if (!IsMoveOngoing)
    StartMove(startPos, targetPos, engine::Random::Range(0.0f, RANDOM_START_MAXIMUM));
}

void LerpTransform::AbortMoveLerp() {
  StopTask(_moveTask);
  _moveTask = {};
  IsMoveOngoing = false;
  IsMovePause = false;
}

void LerpTransform::OnDisable() {
  // Deactivating the object stops the move's task; without this the mover
  // would believe a move still runs and refuse every later one.
  if (!gameObject()->activeInHierarchy()) {
    _moveTask = {};
    IsMoveOngoing = false;
  }
}

void LerpTransform::StartMove(engine::Vec3 from, engine::Vec3 to, float elapsed) {
  if (!gameObject()->activeInHierarchy()) {
    engine::Log::Warning("LerpTransform on {} cannot move while inactive", gameObject()->name());
    return;
  }
  auto handle = StartTask(LerpRun::Run(
      Duration, IsMoveOngoing, IsMovePause, from, to, elapsed,
      [this](engine::Vec3 p) { transform()->SetLocalPosition(p); },
      [this](engine::Vec3 p) {
        transform()->SetLocalPosition(p);
        MoveHasFinished();
      }));
  // A move that ended at once may already have begun the next one from its
  // handler; only a move still running is ours to keep.
  if (handle.IsRunning()) _moveTask = handle;
}

void LerpTransform::MoveHasFinished() {
  _moveTask = {};
  if (auto* handler = GetComponent<ILerpTransformHandler>()) handler->LerpMoveHasFinished();
}

}  // namespace Velmo
