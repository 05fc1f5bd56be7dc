#pragma once

#include "engine/core/Component.h"
#include "game/core/Enum.h"

#include <vector>

namespace Velmo {

/// Advances the tutorial when a game event happens during one of the listed
/// steps (the enumeration's values are step numbers).
class TutorialCheckTrigger : public engine::Behaviour {
 public:
  std::vector<Enum::TutorialTrigger> Triggers;

  /// Bound to a game event in scene data. Each value, in order, advances the
  /// step when it is the current one, so (1002, 1003) at 1002 advances twice.
  void CheckTutorialTrigger();
};

}  // namespace Velmo
