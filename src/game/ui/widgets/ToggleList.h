#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Velmo {

class ToggleObject;

/// A row of toggle objects read as a count (lives, stars, steps).
class ToggleList : public engine::Behaviour {
 public:
  std::vector<engine::Ref<ToggleObject>> Toggles;

  /// The first `count` toggles active, the others not.
  void SetActiveToggle(int count);
  /// Every toggle's own object shown or hidden.
  void SetActiveObject(bool isActive);
};

}  // namespace Velmo
