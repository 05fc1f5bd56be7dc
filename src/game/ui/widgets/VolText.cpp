/*
 * Writes the caption and its colours straight to the label. Nothing is remembered here, and
 * without a label each call does nothing.
 */
#include "game/ui/widgets/VolText.h"

#include <string>

namespace Velmo {

void VolText::UpdateVolText(int newVol) {
  if (engine::Text* label = VolumeText.get()) label->SetText(std::to_string(newVol) + "%");
}

void VolText::TextSelected() {
  if (engine::Text* label = VolumeText.get()) label->SetColor(SelectedColor);
}

void VolText::TextDeselected() {
  if (engine::Text* label = VolumeText.get()) label->SetColor(DeselectedColor);
}

}  // namespace Velmo
