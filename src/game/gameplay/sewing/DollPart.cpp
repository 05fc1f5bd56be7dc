/*
 * Moves a doll part between its place on the table, its sewing place and its place on the doll.
 * IsAttaching and IsAttached hold the state, and LerpMoveHasFinished reads them to tell which move
 * has ended. ActivateDollPart starts the way out and TransitionToPartSelect the way back, after
 * which the manager counts the part. In a Siamese pair the picked half drives both.
 */
#include "game/gameplay/sewing/DollPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SiameseBody.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

namespace {

CameraZoom* ZoomOf(BodyPartsManager* manager) {
  GameStatusManager* status = manager ? manager->GetGameStatus() : nullptr;
  return status ? status->CameraZoom.get() : nullptr;
}

}  // namespace

void DollPart::Awake() {
  if (!LerpTransform) LerpTransform = GetComponent<Velmo::LerpTransform>();
  if (!DollSprite) DollSprite = GetComponent<engine::SpriteRenderer>();
  AlterOutline();
}

std::shared_ptr<engine::Sprite> DollPart::GetSprite() const {
  const engine::SpriteRenderer* sprite = DollSprite.get();
  return sprite ? sprite->sprite() : nullptr;
}

// Without a mover, or on an inactive object, the part jumps to the target and reports its arrival
// itself, so the flow goes on. Callers must therefore set their flags first, as the arrival may be
// handled inside this call.
void DollPart::MoveTo(engine::Vec2 localTarget) {
  Velmo::LerpTransform* mover = LerpTransform.get();
  if (!mover || !gameObject()->activeInHierarchy()) {
    transform()->SetLocalPosition(engine::Vec3(localTarget.x, localTarget.y, 0));
    LerpMoveHasFinished();
    return;
  }
  // Drops a move still under way, so two moves do not compete for the position.
  mover->AbortMoveLerp();
  mover->BeginLerpMove(localTarget);
}

void DollPart::DollPartClicked() {
  if (IsAttached || IsAttaching) return;
  if (BodyPartsManager) BodyPartsManager->CheckDollPart(this);
}

void DollPart::ActivateDollPart() {
  if (IsAttached || IsAttaching) return;
  Velmo::BodyPartsManager* manager = BodyPartsManager.get();
  if (manager) manager->HideUninvolvedDollParts(Id, PartnerId);

  // Parts lie askew on the table; they are sewn on upright.
  transform()->SetLocalRotation(0);
  MoveTo(AttachingPosition);
  if (DollPart* partner = AttachingPartner.get()) {
    // Set before the partner moves, because its arrival reads this flag to know that it must not
    // start the sewing.
    partner->SiameseFlagIsSecond = true;
    partner->PartnerTransitionToSewingGameplay(PartnerAttachingPosition);
    // Either half may carry the flag that shifts the body, so both are checked.
    if (partner->PartType == DollPartType::SiamesePart && partner->SiameseFlagMoveBody &&
        partner->SiameseBody)
      partner->SiameseBody->LerpBody(true);
  }
  if (PartType == DollPartType::SiamesePart && SiameseFlagMoveBody && SiameseBody)
    SiameseBody->LerpBody(true);
  if (CameraZoom* zoom = ZoomOf(manager)) zoom->ZoomIn(AttachingCameraPosition, AttachingCameraFov);
}

void DollPart::PartnerTransitionToSewingGameplay(engine::Vec2 partnerAttachingPos) {
  transform()->SetLocalRotation(0);
  MoveTo(partnerAttachingPos);
}

void DollPart::PartnerTransitionToPartSelect(engine::Vec2 partnerAttachedPos) {
  MoveTo(partnerAttachedPos);
}

// An unattached part has reached its sewing place, an attached one is back on the doll. Only the
// leading half starts the sewing or finishes the attaching, so a pair is not handled twice.
void DollPart::LerpMoveHasFinished() {
  if (!IsAttached) {
    IsAttaching = true;
    if (PartType == DollPartType::SiamesePart && SiameseFlagIsSecond) return;
    if (Velmo::BodyPartsManager* manager = BodyPartsManager.get()) {
      manager->SetCurrentDollPart(this);
      if (Velmo::DollPartGameplay* gameplay = DollPartGameplay.get())
        gameplay->StartSewingGameplay();
    }
    return;
  }
  if (IsPartner) return;
  if (PartType != DollPartType::SiamesePart) {
    FinishAttaching();
    return;
  }
  if (SiameseFlagIsSecond) return;
  FinishAttaching();
  if (engine::GameObject* extra = SiameseExtraPart.get()) extra->SetActive(true);
}

// The part is counted before the completion check, and the others are shown again before the next
// clue.
void DollPart::FinishAttaching() {
  AlterOutline();
  if (Velmo::BodyPartsManager* manager = BodyPartsManager.get()) {
    manager->ShowAllDollParts();
    manager->AddPartCount();
    manager->CheckDollCompletion();
  }
}

void DollPart::TransitionToPartSelect() {
  // Both flags change before the move, so that its end is read as the return. The partner is
  // marked too, or the attached sum would never reach the number of parts.
  IsAttached = true;
  IsAttaching = false;
  DollPart* partner = AttachingPartner.get();
  if (PartType == DollPartType::SiamesePart && partner) {
    partner->IsAttached = true;
    partner->IsAttaching = false;
    // One pick has attached two parts, so the order moves on by one extra step.
    if (BodyPartsManager) BodyPartsManager->IncrementDollPartOrder(1);
    partner->HideWound();
  }
  if (engine::SpriteRenderer* sprite = DollSprite.get())
    sprite->SetSortingOrder(AttachedDollSpriteLayer);
  MoveTo(AttachedPosition);
  if (partner) partner->PartnerTransitionToPartSelect(partner->AttachedPosition);
  if (CameraZoom* zoom = ZoomOf(BodyPartsManager.get())) zoom->ZoomOut();
}

void DollPart::HideWound() {
  if (engine::SpriteRenderer* sprite = DollSprite.get())
    sprite->SetSortingOrder(AttachedDollSpriteLayer);
}

void DollPart::ResetDollPart() {
  if (IsPartner) return;
  // Stops a running move first, so that a late arrival does not mark the reset part as attaching.
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
  IsAttached = false;
  IsAttaching = false;
  if (engine::SpriteRenderer* sprite = DollSprite.get())
    sprite->SetSortingOrder(DeattachedDollSpriteLayer);
  if (PartType == DollPartType::SiamesePart) {
    SiameseFlagIsSecond = false;
    if (engine::GameObject* extra = SiameseExtraPart.get()) extra->SetActive(false);
    if (SiameseFlagMoveBody && SiameseBody) SiameseBody->ResetLerp();
  }
  AlterOutline();
}

// Snaps the part to the place and rotation its flags call for. A part at its sewing place is left
// alone, so IsAttaching must be cleared before a reset calls this.
void DollPart::AlterOutline() {
  if (IsAttaching) return;
  engine::SpriteRenderer* sprite = DollSprite.get();
  if (IsAttached) {
    transform()->SetLocalPosition(engine::Vec3(AttachedPosition.x, AttachedPosition.y, 0));
    transform()->SetLocalRotation(0);
    if (PartType == DollPartType::hideWhenDone && sprite) sprite->SetEnabled(false);
    return;
  }
  transform()->SetLocalPosition(engine::Vec3(DeattachedPosition.x, DeattachedPosition.y, 0));
  transform()->SetLocalRotation(DeattachedRotation);
  if (PartType == DollPartType::hideWhenDone && sprite) sprite->SetEnabled(true);
  if (PartType == DollPartType::SiamesePart && SiameseFlagMoveBody && SiameseBody)
    SiameseBody->ResetBodyPos();
}

}  // namespace Velmo
