#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/motion/ILerpTransformHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
namespace physics {
class Collider2D;
}
}  // namespace engine

namespace Velmo {

class BodyPartsManager;
class DollPartGameplay;
class LerpTransform;

/// The needle the player has to catch over the due sew point. The points of
/// a wound lie in two rows (even ids row 1, odd ids row 2); the needle hops
/// along one row from point to point, turning at the row's ends, and after a
/// right press plays its success animation and jumps to a random point of
/// the other row. The doll's parts share one needle.
///
/// The needle is placed in world coordinates and hops by moving its local
/// position, so its parent must sit at the world origin, unrotated and
/// unscaled. Hops start in the fixed step and advance with game time, so the
/// walk stands still while the game is paused.
class SewingNeedle : public engine::Behaviour, public ILerpTransformHandler {
 public:
  enum class LerpDetail { Start1ToEnd1 = 0, End1ToStart1 = 1, Start2ToEnd2 = 2, End2ToStart2 = 3 };
  enum class Direction { Forward = 0, Backward = 1 };

  LerpDetail LerpInfo = LerpDetail::Start1ToEnd1;
  engine::Ref<Velmo::BodyPartsManager> BodyPartsManager;
  /// Animator state names: entry 0 the walk, entry 1 the success animation.
  std::vector<std::string> AnimationClips{"NeedleNormal", "NeedleSuccess"};
  engine::Ref<engine::Animator> Animator;
  engine::Ref<Velmo::LerpTransform> LerpTransform;
  bool MoveVertical = false;
  engine::Vec2 StartPos1, EndPos1, StartPos2, EndPos2;
  /// The current part's sew point positions, by id.
  std::vector<engine::Vec2> TargetPositions;
  bool IsMoving = false;
  int CurrentSewPointId = -1;
  bool IsRandomMove = false;
  engine::Vec3 PreviousScale{1, 1, 1};
  int CurrentPoint = 0;
  int TargetPoint = 0;
  int SewPointCount = 0;
  int RandomPointLimit = 0;
  Direction CurrentDirection = Direction::Forward;
  engine::Ref<engine::SpriteRenderer> SewingNeedleSprite;
  std::shared_ptr<engine::Sprite> SelectedSprite;
  std::shared_ptr<engine::Sprite> DeselectedSprite;
  bool IsTutorial = false;
  float TutorialNeedleDuration = 0.6f;
  bool LerpLoopIsFinished = true;
  /// The row walked on: 1 or 2.
  int CurrentPos = 1;
  /// Base radius of the overlap query; a tenth of the needle's x scale is
  /// added to it.
  float CircleColliderRadiusOffset = 0.05f;
  bool isLastPoint = false;
  engine::Ref<DollPartGameplay> dollPartGameplay;

  /// Starts the walk over the current part's sew points (from the part's
  /// gameplay when its sewing starts). `duration` is one hop.
  void BeginMove(engine::Vec2 startPos1, engine::Vec2 endPos1, engine::Vec2 startPos2,
                 engine::Vec2 endPos2, engine::Vec3 needleScale, bool moveVertical, float duration);
  /// The id of the sew point under the needle, or -1; remembered in
  /// `CurrentSewPointId`.
  int CheckOverlap();
  /// The same query without remembering it, for observers (the state view).
  int PeekOverlap() const;
  /// Starts the success animation; presses are refused until it ends.
  void ChangeNeedlePos();
  void SetIsLastPoint(bool status) { isLastPoint = status; }
  /// Animation event at the end of the success animation.
  void CorrectAnimDone();
  void LerpMoveHasFinished() override;
  void ResetSewNeedle();
  void HideSewingNeedle();
  void ShowSewingNeedle();
  void SetSpriteSelected();
  void SetSpriteDeselected();
  /// Jumps to a random point of the current row.
  void RandomizeCurrentSewPoint();

  void TutorialSewNeedleMovementManager(int index);
  void TutorialSewNeedleMovement(engine::Vec3 newPos);
  engine::Vec2 GetStartPos1() const { return StartPos1; }
  engine::Vec2 GetStartPos2() const { return StartPos2; }

  /// The hop duration in use.
  float HopDuration() const { return _hopDuration; }
  /// The needle's world position (x, y).
  engine::Vec2 WorldPosition() const;
  /// Whether the success animation is playing.
  bool IsPlayingSuccess() const { return _playingSuccess; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void ChooseNextPoint();
  void PlayState(size_t clipIndex);
  int QueryOverlap() const;

  float _hopDuration = 0.5f;
  bool _playingSuccess = false;
  mutable std::vector<engine::physics::Collider2D*> _hits;
};

}  // namespace Velmo
