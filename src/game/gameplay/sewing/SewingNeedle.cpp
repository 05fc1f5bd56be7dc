/*
 * Walks the needle from sew point to sew point along one row and moves it to the other row after a
 * right press. BeginMove loads the positions and picks a starting point; FixedUpdate then starts
 * one hop each time the previous one has been reported finished. ChangeNeedlePos halts the walk
 * for the success animation, and CorrectAnimDone either resumes it in the other row or finishes
 * the part. CurrentPoint is where the next hop is reckoned from and TargetPoint where the hop
 * under way leads, both indexes into TargetPositions.
 */
#include "game/gameplay/sewing/SewingNeedle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/DollPartSewPoint.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

namespace {
// Room for every collider a wound can put under the needle, so the query
// never allocates in play.
constexpr size_t HIT_CAPACITY = 32;
}  // namespace

void SewingNeedle::Awake() {
  _hits.reserve(HIT_CAPACITY);
  if (!LerpTransform) LerpTransform = GetComponent<Velmo::LerpTransform>();
  if (!Animator) Animator = GetComponent<engine::Animator>();
  RegisterCall("CorrectAnimDone", [this] { CorrectAnimDone(); });
}

void SewingNeedle::BeginMove(engine::Vec2 startPos1, engine::Vec2 endPos1, engine::Vec2 startPos2,
                             engine::Vec2 endPos2, engine::Vec3 needleScale, bool moveVertical,
                             float duration) {
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get())
    dollPartGameplay = manager->GetDollPartGameplay();
  StartPos1 = startPos1;
  EndPos1 = endPos1;
  StartPos2 = startPos2;
  EndPos2 = endPos2;

  DollPartGameplay* gameplay = dollPartGameplay.get();
  SewPointCount = gameplay ? gameplay->GetSewPointCount() : 0;
  TargetPositions.clear();
  for (int i = 0; i < SewPointCount; ++i)
    TargetPositions.push_back(gameplay->GetSewPointPosWithIndex(i));
  if (SewPointCount < 4) {
    // Two rows of two points at least, or the walk would have nowhere to go.
    engine::Log::Warning("SewingNeedle: a part with {} sew points cannot be walked", SewPointCount);
    return;
  }

  RandomPointLimit = SewPointCount / 2;
  // With 8 points the draw has to stay below 4, since 2 * 4 would index past the last position.
  // Drawing 1 starts at point 2 going forward; drawing 3 starts at point 6, where 6 + 2 reaches
  // the count, so the walk begins backward.
  const int a = engine::Random::Range(0, RandomPointLimit);
  CurrentPoint = 2 * a;
  TargetPoint = CurrentPoint;
  CurrentDirection = (2 * a + 2 >= SewPointCount) ? Direction::Backward : Direction::Forward;
  const engine::Vec2 start = TargetPositions[static_cast<size_t>(CurrentPoint)];
  transform()->SetPosition(engine::Vec3(start.x, start.y, 0));

  const bool tutorial = IsTutorial && BodyPartsManager && BodyPartsManager->TutorialIsActive();
  // During the tutorial the needle starts invisible, its proper scale kept for ShowSewingNeedle.
  if (tutorial) {
    PreviousScale = needleScale;
    transform()->SetLocalScale(engine::Vec3(0, 0, 0));
  } else {
    transform()->SetLocalScale(needleScale);
  }
  MoveVertical = moveVertical;
  _hopDuration = tutorial ? TutorialNeedleDuration : duration;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->Duration = _hopDuration;

  IsMoving = true;
  LerpLoopIsFinished = true;
  isLastPoint = false;
  _playingSuccess = false;
  gameObject()->SetActive(true);
  PlayState(0);
}

void SewingNeedle::FixedUpdate() {
  // A hop whose mover was stopped without finishing (its object switched off
  // mid-hop stops its task silently) would leave the walk waiting for ever.
  if (IsMoving && !LerpLoopIsFinished && LerpTransform && !LerpTransform->IsMoveOngoing) {
    LerpLoopIsFinished = true;
    // The interrupted hop counts as made, so the next one is reckoned from its target.
    CurrentPoint = TargetPoint;
  }
  if (!IsMoving || !LerpLoopIsFinished || TargetPositions.empty()) return;
  // Stays false until the hop is reported finished, so one hop is started at a time.
  LerpLoopIsFinished = false;
  ChooseNextPoint();
  Velmo::LerpTransform* mover = LerpTransform.get();
  if (!mover) return;
  mover->AbortMoveLerp();
  mover->Duration = _hopDuration;
  mover->BeginLerpMove(TargetPositions[static_cast<size_t>(TargetPoint)]);
}

// Steps by two to stay in the row, turning at its ends. With 6 points, going forward from 4 gives
// 6, out of range, so the needle turns to 2; going backward from 1 gives -1 and turns to 3. Both
// rows need two points for the turn to land on a valid index, hence the minimum of four in
// BeginMove.
void SewingNeedle::ChooseNextPoint() {
  if (CurrentDirection == Direction::Forward) {
    TargetPoint = CurrentPoint + 2;
    if (TargetPoint >= SewPointCount) {
      CurrentDirection = Direction::Backward;
      TargetPoint = CurrentPoint - 2;
    }
  } else {
    TargetPoint = CurrentPoint - 2;
    if (TargetPoint < 0) {
      CurrentDirection = Direction::Forward;
      TargetPoint = CurrentPoint + 2;
    }
  }
}

void SewingNeedle::LerpMoveHasFinished() {
  LerpLoopIsFinished = true;
  CurrentPoint = TargetPoint;
}

int SewingNeedle::QueryOverlap() const {
  const engine::Vec3 p = transform()->position();
  // A scale of 0.5 with the default offset gives 0.05 + 0.05 = 0.1; a needle hidden by zero scale
  // still queries with the offset alone.
  const float radius = CircleColliderRadiusOffset + transform()->localScale().x / 10.0f;
  engine::physics::Physics2D::OverlapCircleAll(engine::Vec2(p.x, p.y), radius, _hits);
  int id = -1;
  // With several points in reach, the last in the list is the answer.
  for (engine::physics::Collider2D* hit : _hits)
    if (const auto* point = hit->GetComponent<DollPartSewPoint>()) id = point->Id;
  return id;
}

int SewingNeedle::CheckOverlap() {
  CurrentSewPointId = QueryOverlap();
  return CurrentSewPointId;
}

int SewingNeedle::PeekOverlap() const {
  if (!gameObject()->activeInHierarchy()) return -1;
  return QueryOverlap();
}

void SewingNeedle::ChangeNeedlePos() {
  IsMoving = false;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get())
    manager->SewButtonIsInteractable = false;
  // Set before PlayState, which may run CorrectAnimDone at once; in the other order the flag would
  // stay true after the move was over.
  _playingSuccess = true;
  PlayState(1);
}

void SewingNeedle::CorrectAnimDone() {
  engine::Log::Info("Correct anim is done");
  _playingSuccess = false;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  if (isLastPoint) {
    TargetPositions.clear();
    CurrentPos = 1;
    IsMoving = false;
    PlayState(0);
    Velmo::BodyPartsManager* manager = BodyPartsManager.get();
    DollPartGameplay* current = manager ? manager->GetDollPartGameplay() : nullptr;
    DollPartGameplay* stored = dollPartGameplay.get();
    // A stored part that is gone or inactive gives way to the manager's current one, even if that
    // is null; an active one is kept only when the manager has none.
    if (!stored || !stored->gameObject()->activeInHierarchy()) {
      engine::Log::Info("Get new part non-active");
      dollPartGameplay = current;
    } else {
      engine::Log::Info("Get new part active");
      dollPartGameplay = current ? current : stored;
    }
    if (DollPartGameplay* gameplay = dollPartGameplay.get()) gameplay->FinishPart();
    gameObject()->SetActive(false);
    return;
  }
  // The row changes first because RandomizeCurrentSewPoint reads it to pick odd or even ids.
  CurrentPos = CurrentPos == 1 ? 2 : 1;
  LerpInfo = CurrentPos == 2 ? LerpDetail::Start2ToEnd2 : LerpDetail::Start1ToEnd1;
  IsRandomMove = true;
  RandomizeCurrentSewPoint();
  LerpLoopIsFinished = true;
  IsMoving = true;
  PlayState(0);
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get()) {
    // Presses are accepted again only now that the needle stands in its new row.
    manager->SewButtonIsInteractable = true;
    manager->ConditionalAdvanceTutorial();
  }
}

void SewingNeedle::RandomizeCurrentSewPoint() {
  if (RandomPointLimit <= 0 || TargetPositions.empty()) return;
  const int r = engine::Random::Range(0, RandomPointLimit);
  // Drawing 2 gives id 4 in row 1 and id 5 in row 2.
  CurrentPoint = CurrentPos == 2 ? 2 * r + 1 : 2 * r;
  if (CurrentPoint >= SewPointCount) CurrentPoint = SewPointCount - 1;
  // Both indexes move together, so the next hop starts from here; the direction is kept, and
  // ChooseNextPoint turns it if the row ends.
  TargetPoint = CurrentPoint;
  const engine::Vec2 p = TargetPositions[static_cast<size_t>(CurrentPoint)];
  transform()->SetPosition(engine::Vec3(p.x, p.y, 0));
}

void SewingNeedle::ResetSewNeedle() {
  TargetPositions.clear();
  CurrentPos = 1;
  LerpInfo = LerpDetail::Start1ToEnd1;
  LerpLoopIsFinished = true;
  IsMoving = false;
  _playingSuccess = false;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  gameObject()->SetActive(false);
}

void SewingNeedle::HideSewingNeedle() {
  const bool tutorial = IsTutorial && BodyPartsManager && BodyPartsManager->TutorialIsActive();
  // In the tutorial BeginMove saved the real scale before zeroing the needle, so saving again here
  // could store the zero.
  if (!tutorial) PreviousScale = transform()->localScale();
  transform()->SetLocalScale(engine::Vec3(0, 0, 0));
}

void SewingNeedle::ShowSewingNeedle() {
  transform()->SetLocalScale(PreviousScale);
}

// A missing picture leaves the present one in place.
void SewingNeedle::SetSpriteSelected() {
  if (engine::SpriteRenderer* sprite = SewingNeedleSprite.get(); sprite && SelectedSprite)
    sprite->SetSprite(SelectedSprite);
}

void SewingNeedle::SetSpriteDeselected() {
  if (engine::SpriteRenderer* sprite = SewingNeedleSprite.get(); sprite && DeselectedSprite)
    sprite->SetSprite(DeselectedSprite);
}

void SewingNeedle::TutorialSewNeedleMovementManager(int index) {
  switch (index) {
    case 0:
      transform()->SetLocalPosition(engine::Vec3(StartPos1.x, StartPos1.y, 0));
      break;
    case 1:
      transform()->SetLocalPosition(engine::Vec3(StartPos2.x, StartPos2.y, 0));
      break;
    case 2:
      // Halfway along row 1 in x only: a start at -2 and an end at 4 give 1, with y taken from the
      // start.
      transform()->SetLocalPosition(engine::Vec3((StartPos1.x + EndPos1.x) / 2.0f, StartPos1.y, 0));
      break;
    default:
      engine::Log::Warning("Index should be between 0 and 2");
  }
}

void SewingNeedle::TutorialSewNeedleMovement(engine::Vec3 newPos) {
  transform()->SetLocalPosition(newPos);
}

engine::Vec2 SewingNeedle::WorldPosition() const {
  const engine::Vec3 p = transform()->position();
  return {p.x, p.y};
}

void SewingNeedle::PlayState(size_t clipIndex) {
  engine::Animator* animator = Animator.get();
  if (!animator || clipIndex >= AnimationClips.size()) {
    // Without an animator the success move has nothing to wait for.
    if (clipIndex == 1) CorrectAnimDone();
    return;
  }
  animator->Play(AnimationClips[clipIndex], -1, 0);
}

}  // namespace Velmo
