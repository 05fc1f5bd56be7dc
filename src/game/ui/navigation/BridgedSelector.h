#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/core/Enum.h"

namespace Velmo {

/// One navigation link into a panel: which neighbour of `From` is rewired,
/// and where it leads while the panel is hidden.
struct BridgedSelector {
  Enum::SelectDirection Direction = Enum::SelectDirection::Right;
  /// The control outside the panel.
  engine::Ref<engine::Selectable> From;
  /// Its neighbour while the bridge is inactive.
  engine::Ref<engine::Selectable> To;
};

}  // namespace Velmo
