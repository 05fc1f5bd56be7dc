/*
 * Moves and checks the selection that a television remote steers, and rewires which neighbour a
 * control leads to. The selection routines look up the event system afresh on every call, so they
 * follow the current screen. The conditional routine ends in the unconditional one, while changing
 * navigation leaves the selection itself alone.
 */
#include "game/core/NavigationHelper.h"

#include "engine/core/Log.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "game/core/Extension.h"
#include "game/core/Helper.h"
#include "game/core/ScreenBase.h"

namespace Velmo {

engine::EventSystem* NavigationHelper::CurrentEventSystem() {
  if (ScreenBase* screen = ScreenBase::GetInstance())
    if (engine::EventSystem* system = screen->EventSystem.get()) return system;
  return engine::EventSystem::Current();
}

void Helper::SetSelectSelectable(engine::Selectable* selectable) {
  // Off a television this does nothing, and a null control is ignored, so callers need not check
  // for either first.
  if (!IsAndroidTv() || !selectable) return;
  engine::GameObject* target = selectable->gameObject();
  if (engine::EventSystem* system = NavigationHelper::CurrentEventSystem())
    system->SetSelectedGameObject(target);
  selectable->Select();
  // The notification again, so a control that was already selected (and so
  // got none from the event system) still shows its selected look.
  engine::BaseEventData data(NavigationHelper::CurrentEventSystem());
  engine::ExecuteEvents::Execute<engine::ISelectHandler>(
      target, [&data](engine::ISelectHandler& handler) { handler.OnSelect(data); });
}

void Helper::SetSelectSelectableConditional(engine::Selectable* selectable) {
  if (!IsAndroidTv()) return;
  engine::EventSystem* system = NavigationHelper::CurrentEventSystem();
  engine::GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
  // A selected object under an inactive parent counts as lost, so the selection then moves to the
  // given control.
  if (selected && selected->activeInHierarchy()) {
    engine::Log::Warning(
        "Helper: Currently selected object exists and is active in the hierarchy, keep selecting "
        "it");
    return;
  }
  SetSelectSelectable(selectable);
}

bool Extension::IsSelected(const engine::Selectable* selectable) {
  if (!selectable) return false;
  engine::EventSystem* system = NavigationHelper::CurrentEventSystem();
  // With no event system at all, no control counts as selected.
  return system && system->currentSelectedGameObject() == selectable->gameObject();
}

void Extension::ChangeNavigation(engine::Selectable* selectable, Enum::SelectDirection direction,
                                 engine::Selectable* target) {
  if (!selectable) return;
  // The links are edited in a local copy and take effect only through SetNavigation below.
  // Changing Left this way keeps Right, Up and Down, and a null target clears that one link.
  engine::Navigation navigation = selectable->navigation();
  switch (direction) {
    case Enum::SelectDirection::Left:
      navigation.selectOnLeft = target;
      break;
    case Enum::SelectDirection::Right:
      navigation.selectOnRight = target;
      break;
    case Enum::SelectDirection::Up:
      navigation.selectOnUp = target;
      break;
    case Enum::SelectDirection::Down:
      navigation.selectOnDown = target;
      break;
    default:
      // An unlisted direction leaves before the write-back, so the control stays as it was.
      return;
  }
  selectable->SetNavigation(navigation);
}

}  // namespace Velmo
