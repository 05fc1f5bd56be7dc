/*
 * Switches a button's outline, halo and lifted picture between a marked and an unmarked look.
 * Selection events and disabling go through the same two setters, so _marked changes together with
 * the visuals, and an unset reference skips only its own piece.
 */
#include "game/gameplay/sewing/DollOutline.h"

#include "engine/core/Transform.h"
#include "engine/render/Image.h"

namespace Velmo {

void DollOutline::SetColorSelected() {
  _marked = true;
  if (engine::Image* image = OutlineImage.get()) image->SetColor(SelectedColor);
  if (engine::Image* halo = HaloImage.get()) halo->SetColor(engine::Color(1, 1, 1, 1));
  if (engine::Transform* lifted = Lifted.get())
    lifted->SetLocalScale(engine::Vec3(LiftScale, LiftScale, 1));
}

void DollOutline::SetColorDeselected() {
  _marked = false;
  if (engine::Image* image = OutlineImage.get()) image->SetColor(DeselectedColor);
  if (engine::Image* halo = HaloImage.get()) halo->SetColor(engine::Color(1, 1, 1, 0));
  if (engine::Transform* lifted = Lifted.get()) lifted->SetLocalScale(engine::Vec3(1, 1, 1));
}

void DollOutline::OnSelect(engine::BaseEventData&) {
  SetColorSelected();
}
void DollOutline::OnDeselect(engine::BaseEventData&) {
  SetColorDeselected();
}
// Keeps a button disabled while selected from coming back still marked.
void DollOutline::OnDisable() {
  SetColorDeselected();
}

}  // namespace Velmo
