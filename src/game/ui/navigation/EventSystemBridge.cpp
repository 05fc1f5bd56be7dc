/*
 * Points one neighbour of each outside control at the panel's control or back at its stored `To`.
 * An unset target is passed on as null, which clears that link.
 */
#include "game/ui/navigation/EventSystemBridge.h"

#include "game/core/Extension.h"

namespace Velmo {

void EventSystemBridge::SetActive(bool isActive) {
  for (const BridgedSelector& bridge : Bridges) {
    engine::Selectable* target = isActive ? Selectable.get() : bridge.To.get();
    Extension::ChangeNavigation(bridge.From.get(), bridge.Direction, target);
  }
}

}  // namespace Velmo
