#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"

#include <functional>

namespace Velmo {

/// One step of a `SliderBar`: a toggle that is on while the bar reaches it.
class SliderBarUnit : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> Unit;
  /// Its position in the bar (given by `SliderBar::Initialize`).
  int Index = 0;
  bool IsActive = false;
  /// Raised with `Index` when the unit is pressed.
  std::function<void(int)> OnChange;

  /// Switches the toggle (without raising its change event) and stores it.
  void Set(bool isActive);
  /// Bound to the unit's toggle: raises `OnChange` with `Index`. The toggle
  /// then shows the state the bar gave the unit, so pressing the unit that
  /// is already the bar's value does not leave it flipped.
  void Invoke();
};

}  // namespace Velmo
