#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/motion/ILerpTransformHandler.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class RectTransform;
namespace physics {
class Collider2D;
}
}  // namespace engine

namespace Velmo {

class LerpTransform;
class SewPointManager;

/// The sweeping needle of the second way of sewing: it glides from one end
/// of a row to the other and back instead of hopping between points, and
/// after a right press starts somewhere inside the other row.
class SewNeedle : public engine::Behaviour, public ILerpTransformHandler {
 public:
  enum class LerpDetail { Start1ToEnd1 = 0, End1ToStart1 = 1, Start2ToEnd2 = 2, End2ToStart2 = 3 };

  LerpDetail LerpInfo = LerpDetail::Start1ToEnd1;
  /// Animator state names: entry 0 the sweep, entry 1 the success animation.
  std::vector<std::string> AnimationClips{"NeedleNormal", "NeedleSuccess"};
  engine::Ref<engine::Animator> Animator;
  engine::Ref<Velmo::SewPointManager> SewPointManager;
  engine::Ref<Velmo::LerpTransform> LerpTransform;
  /// The rows run vertically.
  bool MoveVertical = false;
  engine::Vec2 StartPos1, EndPos1, StartPos2, EndPos2;
  bool IsMoving = false;
  int CurrentSewPointId = -1;
  bool IsRandomMove = false;
  bool LerpLoopIsFinished = true;
  int CurrentPos = 1;
  float CircleColliderRadius = 0.15f;
  engine::Rect myRect;
  engine::Rect pointRect;
  bool isLastPoint = false;

  /// Starts sweeping.
  void BeginMove();
  /// The time of one whole sweep of a row.
  void SetNeedleDuration(float duration);
  int CheckOverlap();
  /// Starts the success animation; the sweep stops until it ends.
  void ChangePos();
  /// Animation event at the end of the success animation.
  void CorrectAnimDone();
  void LerpMoveHasFinished() override;
  void LerpHasFinished();
  void SetIsLastPoint(bool status) { isLastPoint = status; }
  void ResetSewNeedle();
  static float RandomNeedlePos(float min, float max);
  /// Whether two interface elements' world rectangles overlap.
  bool RectOverlaps(const engine::RectTransform* a, const engine::RectTransform* b);
  static engine::Rect WorldRect(const engine::RectTransform* rect);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void PlayState(size_t clipIndex);

  std::vector<engine::physics::Collider2D*> _hits;
};

}  // namespace Velmo
