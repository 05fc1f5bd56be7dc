/*
 * Runs two independent interpolations on one rectangle, position and size, each with its own flags
 * and task handle but sharing Duration. Each Begin method snapshots the current value, then hands
 * start, target and flags to LerpRun, whose callbacks write to the rectangle. The rectangle is
 * looked up again on each write, so a change of Rect takes effect during a run.
 */
#include "game/ui/motion/LerpRectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/motion/ILerpRectTransformListener.h"
#include "game/ui/motion/LerpRun.h"

namespace Velmo {

engine::RectTransform* LerpRectTransform::Target() const {
  if (Rect) return Rect.get();
  return gameObject()->rectTransform();
}

bool LerpRectTransform::CanRun() const {
  if (!Target()) {
    engine::Log::Warning("LerpRectTransform on {} has no rectangle to move", gameObject()->name());
    return false;
  }
  if (!gameObject()->activeInHierarchy()) {
    engine::Log::Warning("LerpRectTransform on {} cannot run while inactive", gameObject()->name());
    return false;
  }
  return true;
}

void LerpRectTransform::BeginLerpMove(engine::Vec2 target) {
  _startTime = engine::Time::time();
  if (auto* rect = Target()) myPos = rect->anchoredPosition();
  targetPos = target;
  // The flag is tested first, so a request made during a move returns without CanRun's warnings.
  if (IsMoveOngoing || !CanRun()) return;
  // Start and target are copied into the task. With Duration 2, a move from x 0 to x 100 stands at
  // 25 after half a second.
  auto handle = StartTask(LerpRun::Run(
      Duration, IsMoveOngoing, IsMovePause, myPos, targetPos, 0.0f,
      [this](engine::Vec2 p) {
        if (auto* rect = Target()) rect->SetAnchoredPosition(p);
      },
      [this](engine::Vec2 p) {
        if (auto* rect = Target()) rect->SetAnchoredPosition(p);
        MoveHasFinished();
      }));
  if (handle.IsRunning()) _moveTask = handle;
}

void LerpRectTransform::BeginLerpResize(engine::Vec2 target) {
  if (auto* rect = Target()) mySize = rect->sizeDelta();
  targetSize = target;
  if (IsResizeOngoing || !CanRun()) return;
  auto handle = StartTask(LerpRun::Run(
      Duration, IsResizeOngoing, IsResizePause, mySize, targetSize, 0.0f,
      [this](engine::Vec2 s) {
        if (auto* rect = Target()) rect->SetSizeDelta(s);
      },
      [this](engine::Vec2 s) {
        _resizeTask = {};
        if (auto* rect = Target()) rect->SetSizeDelta(s);
      }));
  if (handle.IsRunning()) _resizeTask = handle;
}

void LerpRectTransform::AbortMoveLerp() {
  // A stopped task never reaches the line that clears its ongoing flag, so that is done by hand
  // below; left set, it would make BeginLerpMove refuse later moves.
  StopTask(_moveTask);
  _moveTask = {};
  IsMoveOngoing = false;
  IsMovePause = false;
}

void LerpRectTransform::OnDisable() {
  // Deactivation stops both tasks; the flags must not claim otherwise.
  if (!gameObject()->activeInHierarchy()) {
    _moveTask = {};
    _resizeTask = {};
    IsMoveOngoing = false;
    IsResizeOngoing = false;
  }
}

void LerpRectTransform::MoveHasFinished() {
  // Emptied first, since the listener may begin the next move and store a new handle.
  _moveTask = {};
  if (auto* listener = GetComponent<ILerpRectTransformListener>()) listener->LerpHasFinished();
}

}  // namespace Velmo
