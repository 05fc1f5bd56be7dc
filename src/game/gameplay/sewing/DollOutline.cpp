/*
 * Recolours the outline image as selection comes and goes; without an image the calls do nothing.
 */
#include "game/gameplay/sewing/DollOutline.h"

#include "engine/render/Image.h"

namespace Velmo {

void DollOutline::SetColorSelected() {
  if (engine::Image* image = OutlineImage.get()) image->SetColor(SelectedColor);
}

void DollOutline::SetColorDeselected() {
  if (engine::Image* image = OutlineImage.get()) image->SetColor(DeselectedColor);
}

void DollOutline::OnSelect(engine::BaseEventData&) {
  SetColorSelected();
}
void DollOutline::OnDeselect(engine::BaseEventData&) {
  SetColorDeselected();
}
// A button hidden while selected would otherwise keep its selected colour when shown again.
void DollOutline::OnDisable() {
  SetColorDeselected();
}

}  // namespace Velmo
