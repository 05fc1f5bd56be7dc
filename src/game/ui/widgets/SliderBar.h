#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace Velmo {

class SliderBarUnit;

/// A slider made of discrete toggle units: the units up to the value are on.
class SliderBar : public engine::Behaviour {
 public:
  std::vector<engine::Ref<SliderBarUnit>> Units;
  /// Raised with the new index after each change.
  std::function<void(int)> OnSynchronize;

  /// Gives every unit its position as `Index` and `Synchronize` as its
  /// `OnChange` action.
  void Initialize();
  /// Nothing when `index` is the current value; otherwise the units at
  /// positions up to `index` are switched on and the rest off, the value
  /// becomes `index` and `OnSynchronize` is raised with it.
  void Synchronize(int index);
  /// `Synchronize(current + increment)` when that lies on the bar; otherwise
  /// nothing.
  void MoveSlider(int increment);
  /// The number of units that are on.
  int GetValue() const;
  /// The index last synchronised to (-1 before the first).
  int currentValue() const { return _currentValue; }

 private:
  int _currentValue = -1;
};

}  // namespace Velmo
