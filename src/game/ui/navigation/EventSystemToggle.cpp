/*
 * Redirects the related controls' links when a switch changes state.
 */
#include "game/ui/navigation/EventSystemToggle.h"

#include "game/core/Extension.h"
#include "game/core/Helper.h"

namespace Velmo {

void EventSystemToggle::SetActive(bool isOn) {
  // `_isOn` starts true, so a first call with true changes nothing and the links stay as set in
  // the scene.
  if (isOn == _isOn) return;
  _isOn = isOn;
  engine::Selectable* inEffect = isOn ? Active.get() : Deactive.get();
  engine::Selectable* other = isOn ? Deactive.get() : Active.get();
  for (const RelatedSelectable& related : RelatedSelectables)
    Extension::ChangeNavigation(related.Selectable.get(), related.Direction, inEffect);
  if (inEffect && Extension::IsSelected(inEffect)) Helper::SetSelectSelectable(other);
}

}  // namespace Velmo
