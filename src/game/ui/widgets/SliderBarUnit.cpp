/*
 * Reports a press to the bar, then redraws the toggle from `IsActive`, which the handler may just
 * have changed through `Set`.
 */
#include "game/ui/widgets/SliderBarUnit.h"

namespace Velmo {

void SliderBarUnit::Set(bool isActive) {
  IsActive = isActive;
  if (engine::Toggle* toggle = Unit.get()) toggle->SetIsOnWithoutNotify(isActive);
}

void SliderBarUnit::Invoke() {
  if (OnChange) {
    auto change = OnChange;  // the handler may replace it
    change(Index);
  }
  if (engine::Toggle* toggle = Unit.get()) toggle->SetIsOnWithoutNotify(IsActive);
}

}  // namespace Velmo
