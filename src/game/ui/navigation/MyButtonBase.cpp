/*
 * Routes select, deselect and disable events into one look change for caption and picture.
 */
#include "game/ui/navigation/MyButtonBase.h"

#include "game/core/Helper.h"
#include "game/ui/util/ImageChange.h"
#include "game/ui/widgets/VolText.h"

namespace Velmo {

void MyButtonBase::OnEnable() {
  if (IsSelected) Helper::SetSelectSelectable(_button.get());
}

void MyButtonBase::OnDisable() {
  // Resets the look, so a button hidden while selected does not reappear highlighted.
  ApplyLook(false);
}

void MyButtonBase::OnSelect(engine::BaseEventData&) {
  ApplyLook(true);
}

void MyButtonBase::OnDeselect(engine::BaseEventData&) {
  ApplyLook(false);
}

void MyButtonBase::ApplyLook(bool selected) {
  if (DeactivateChange) return;
  // Each test excludes only the opposite single choice, so `TextAndImage` passes both, while
  // `Text` gives text true and image false.
  const bool text = ElementsToChange != ChangedElements::Image;
  const bool image = ElementsToChange != ChangedElements::Text;
  if (text)
    if (VolText* label = ButtonText.get())
      selected ? label->TextSelected() : label->TextDeselected();
  if (image)
    if (ImageChange* picture = ButtonImage.get())
      selected ? picture->ImageSelected() : picture->ImageDeselected();
}

}  // namespace Velmo
