/*
 * Moves the body to its attached place, through the mover if there is one and at once otherwise.
 */
#include "game/gameplay/sewing/SiameseBody.h"

#include "engine/core/Transform.h"
#include "game/ui/motion/LerpTransform.h"

namespace Velmo {

void SiameseBody::LerpBody(bool isAttaching) {
  if (!isAttaching) return;
  IsAttached = true;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) {
    mover->AbortMoveLerp();
    mover->BeginLerpMove(AttachedPos);
  } else {
    transform()->SetLocalPosition(AttachedPos);
  }
}

// Leaves a running move and the attached flag alone; ResetLerp handles those.
void SiameseBody::ResetBodyPos() {
  transform()->SetLocalPosition(DettachedPos);
}

void SiameseBody::ResetLerp() {
  IsAttached = false;
  if (Velmo::LerpTransform* mover = LerpTransform.get()) mover->AbortMoveLerp();
}

}  // namespace Velmo
