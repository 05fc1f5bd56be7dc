#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/ui/motion/ILerpTransformHandler.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Velmo {

class BodyPartsManager;
class DollPartGameplay;
class GameStatusManager;
class LerpTransform;
class SiameseBody;

/// `hideWhenDone`: the part's sprite is hidden once attached. `SiamesePart`:
/// one of the siamese twins, attached together.
// The values keep the names the doll data and its designers use.
// NOLINTNEXTLINE(readability-identifier-naming)
enum class DollPartType { normal = 0, hideWhenDone = 1, SiamesePart = 2 };

/// One part of a doll: a torn-off part that the player picks and sews on, or
/// a fixed body part (a partner) that others attach to. A picked part moves
/// to its sewing place with its partner, is sewn, and moves back attached.
class DollPart : public engine::Behaviour, public ILerpTransformHandler {
 public:
  int Id = 0;
  int PartnerId = 0;
  DollPartType PartType = DollPartType::normal;
  bool IsAttached = false;
  bool IsAttaching = false;
  /// A fixed body part: attached from the start, never reset, never offered.
  bool IsPartner = false;
  /// Set on the twin that only moves along with the picked one.
  bool SiameseFlagIsSecond = false;
  /// This twin also moves the siamese body.
  bool SiameseFlagMoveBody = false;
  engine::Ref<engine::GameObject> SiameseExtraPart;
  engine::Ref<Velmo::SiameseBody> SiameseBody;
  engine::Ref<DollPart> AttachingPartner;
  engine::Ref<Velmo::LerpTransform> LerpTransform;
  engine::Ref<Velmo::BodyPartsManager> BodyPartsManager;
  engine::Ref<Velmo::DollPartGameplay> DollPartGameplay;
  engine::Ref<engine::SpriteRenderer> DollSprite;
  /// The button's outline picture.
  std::shared_ptr<engine::Sprite> DollOutlineSprite;
  int AttachedDollSpriteLayer = 2;
  int DeattachedDollSpriteLayer = 0;
  engine::Vec2 AttachedPosition;
  engine::Vec2 DeattachedPosition;
  /// How askew the part lies on the table while detached, in degrees.
  float DeattachedRotation = 0;
  engine::Vec2 AttachingPosition;
  engine::Vec2 PartnerAttachingPosition;
  engine::Vec3 AttachingCameraPosition;
  float AttachingCameraFov = 3.0f;
  /// The part's name in the doll's data (clues name parts by it).
  std::string PartName;

  /// From its button.
  void DollPartClicked();
  /// Starts the move to the sewing place (a right pick).
  void ActivateDollPart();
  /// Sewn: attached, moving back to the resting place, camera zooming out.
  void TransitionToPartSelect();
  /// Moves this (partner) part to `partnerAttachingPos`.
  void PartnerTransitionToSewingGameplay(engine::Vec2 partnerAttachingPos);
  void PartnerTransitionToPartSelect(engine::Vec2 partnerAttachedPos);
  void LerpMoveHasFinished() override;
  void ResetDollPart();
  /// The sprite takes its attached sorting order.
  void HideWound();
  /// Snaps to the resting place for the current state.
  void AlterOutline();

  bool GetIsAttached() const { return IsAttached; }
  bool GetIsAttaching() const { return IsAttaching; }
  bool GetIsPartner() const { return IsPartner; }
  DollPartType GetPartType() const { return PartType; }
  void SetIsAttached(bool v) { IsAttached = v; }
  void SetSiameseFlagIsSecond(bool v) { SiameseFlagIsSecond = v; }
  DollPart* GetAttachingPartner() const { return AttachingPartner.get(); }
  Velmo::DollPartGameplay* GetDollPartGameplay() const { return DollPartGameplay.get(); }
  std::shared_ptr<engine::Sprite> GetSprite() const;

 protected:
  void Awake() override;

 private:
  void FinishAttaching();
  void MoveTo(engine::Vec2 localTarget);
};

}  // namespace Velmo
