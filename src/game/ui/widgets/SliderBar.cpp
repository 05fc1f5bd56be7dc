/*
 * Keeps a row of units in line with one index: a unit reports its position through `OnChange`, and
 * `Synchronize` updates them all and notifies the listener.
 */
#include "game/ui/widgets/SliderBar.h"

#include "game/ui/widgets/SliderBarUnit.h"

namespace Velmo {

void SliderBar::Initialize() {
  engine::Ref<SliderBar> self(this);
  for (size_t i = 0; i < Units.size(); ++i) {
    SliderBarUnit* unit = Units[i].get();
    if (!unit) continue;
    unit->Index = static_cast<int>(i);
    unit->OnChange = [self](int index) {
      if (SliderBar* bar = self.get()) bar->Synchronize(index);
    };
  }
}

void SliderBar::Synchronize(int index) {
  if (index == _currentValue) return;
  // Index 2 switches on positions 0, 1 and 2, so `GetValue` then counts 3, one more than the
  // index.
  for (size_t i = 0; i < Units.size(); ++i)
    if (SliderBarUnit* unit = Units[i].get()) unit->Set(static_cast<int>(i) <= index);
  // Stored before notifying, so a handler that passes the same index back returns at once.
  _currentValue = index;
  if (OnSynchronize) {
    auto notify = OnSynchronize;
    notify(index);
  }
}

void SliderBar::MoveSlider(int increment) {
  const long target = static_cast<long>(_currentValue) + increment;
  if (target < 0 || target >= static_cast<long>(Units.size())) return;
  Synchronize(static_cast<int>(target));
}

int SliderBar::GetValue() const {
  int on = 0;
  for (const auto& unit : Units)
    if (unit && unit->IsActive) ++on;
  return on;
}

}  // namespace Velmo
