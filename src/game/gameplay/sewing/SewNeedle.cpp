/*
 * Sweeps a needle back and forth between the two ends of a row and tells which sew point lies
 * under it. FixedUpdate starts a sweep once IsMoving is set and the previous sweep has been
 * reported finished through LerpMoveHasFinished. ChangePos halts the sweep for the success
 * animation, after which CorrectAnimDone either changes rows or tells the point manager that the
 * part is done.
 */
#include "game/gameplay/sewing/SewNeedle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/gameplay/sewing/SewPoint.h"
#include "game/gameplay/sewing/SewPointManager.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

namespace {
constexpr size_t HIT_CAPACITY = 32;
}

void SewNeedle::Awake() {
  _hits.reserve(HIT_CAPACITY);
  if (!LerpTransform) LerpTransform = GetComponent<Velmo::LerpTransform>();
  if (!Animator) Animator = GetComponent<engine::Animator>();
  RegisterCall("CorrectAnimDone", [this] { CorrectAnimDone(); });
}

void SewNeedle::BeginMove() {
  IsMoving = true;
  // Counts as a finished sweep, so the next fixed step starts the first one.
  LerpLoopIsFinished = true;
}

void SewNeedle::SetNeedleDuration(float duration) {
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->Duration = duration;
}

void SewNeedle::FixedUpdate() {
  if (!IsMoving || !LerpLoopIsFinished) return;
  LerpLoopIsFinished = false;
  const engine::Vec3 p = transform()->localPosition();
  // Vertical rows are taken to run downwards and horizontal ones to the right. With EndPos1.x at
  // 3, a needle at x 3 turns back to the start, while one at x 1 heads for the end.
  auto reached = [&](engine::Vec2 end) { return MoveVertical ? p.y <= end.y : p.x >= end.x; };
  if (CurrentPos == 1)
    LerpInfo = reached(EndPos1) ? LerpDetail::End1ToStart1 : LerpDetail::Start1ToEnd1;
  else
    LerpInfo = reached(EndPos2) ? LerpDetail::End2ToStart2 : LerpDetail::Start2ToEnd2;

  engine::Vec2 from, to;
  switch (LerpInfo) {
    case LerpDetail::Start1ToEnd1:
      from = StartPos1;
      to = EndPos1;
      break;
    case LerpDetail::End1ToStart1:
      from = EndPos1;
      to = StartPos1;
      break;
    case LerpDetail::Start2ToEnd2:
      from = StartPos2;
      to = EndPos2;
      break;
    case LerpDetail::End2ToStart2:
      from = EndPos2;
      to = StartPos2;
      break;
    default:
      engine::Log::Error("Error, LerpInfo is null");
      return;
  }
  Velmo::LerpTransform* mover = LerpTransform.get();
  if (!mover) return;
  mover->AbortMoveLerp();
  if (!IsRandomMove) {
    mover->BeginLerpMove(to);
    return;
  }
  // Only the first sweep after a change of row starts at random; the ones after it run between the
  // end points.
  IsRandomMove = false;
  mover->BeginLerpMoveRandom(from, to);
}

void SewNeedle::LerpMoveHasFinished() {
  LerpLoopIsFinished = true;
}
void SewNeedle::LerpHasFinished() {
  LerpLoopIsFinished = true;
}

// Gives -1 when no collider in the circle has a SewPoint; with several, the last one in the hit
// list wins.
int SewNeedle::CheckOverlap() {
  const engine::Vec3 p = transform()->position();
  engine::physics::Physics2D::OverlapCircleAll(engine::Vec2(p.x, p.y), CircleColliderRadius, _hits);
  CurrentSewPointId = -1;
  for (engine::physics::Collider2D* hit : _hits)
    if (const auto* point = hit->GetComponent<SewPoint>()) CurrentSewPointId = point->GetId();
  return CurrentSewPointId;
}

void SewNeedle::ChangePos() {
  IsMoving = false;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  PlayState(1);
}

void SewNeedle::CorrectAnimDone() {
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  if (isLastPoint) {
    IsMoving = false;
    PlayState(0);
    if (Velmo::SewPointManager* manager = SewPointManager.get()) manager->FinishPart();
    return;
  }
  CurrentPos = CurrentPos == 1 ? 2 : 1;
  LerpInfo = CurrentPos == 2 ? LerpDetail::Start2ToEnd2 : LerpDetail::Start1ToEnd1;
  IsRandomMove = true;
  LerpLoopIsFinished = true;
  IsMoving = true;
  PlayState(0);
}

void SewNeedle::ResetSewNeedle() {
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  CurrentPos = 1;
  LerpInfo = LerpDetail::Start1ToEnd1;
  transform()->SetPosition(engine::Vec3(StartPos1.x, StartPos1.y, 0));
  isLastPoint = false;
  IsRandomMove = false;
  LerpLoopIsFinished = true;
}

float SewNeedle::RandomNeedlePos(float min, float max) {
  return engine::Random::Range(min, max);
}

engine::Rect SewNeedle::WorldRect(const engine::RectTransform* rect) {
  if (!rect) return {};
  const engine::Vec3 centre = rect->position();
  const engine::Vec3 scale = rect->lossyScale();
  const engine::Rect local = rect->rect();
  const float w = local.width * scale.x, h = local.height * scale.y;
  // The position is taken as the centre, so the pivot has to be in the middle: centre 4, width 2
  // and scale 0.5 give a left edge at 3.5 and a width of 1.
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

bool SewNeedle::RectOverlaps(const engine::RectTransform* a, const engine::RectTransform* b) {
  myRect = WorldRect(a);
  pointRect = WorldRect(b);
  // Strict comparisons, so rectangles that only share an edge do not overlap: x 0 with width 2
  // against x 2 fails on 2 < 0 + 2.
  return myRect.x < pointRect.x + pointRect.width && pointRect.x < myRect.x + myRect.width &&
         myRect.y < pointRect.y + pointRect.height && pointRect.y < myRect.y + myRect.height;
}

void SewNeedle::PlayState(size_t clipIndex) {
  engine::Animator* animator = Animator.get();
  if (!animator || clipIndex >= AnimationClips.size()) {
    // With no clip to play, no event would end the success move, so it ends here at once, still
    // inside ChangePos.
    if (clipIndex == 1) CorrectAnimDone();
    return;
  }
  animator->Play(AnimationClips[clipIndex], -1, 0);
}

}  // namespace Velmo
