#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/ui/navigation/BridgedSelector.h"

#include <vector>

namespace Velmo {

/// A list of bridge records kept for whoever rewires navigation by hand (the
/// doll-part buttons); it changes no navigation itself, active or not.
class ButtonBridge : public engine::Behaviour {
 public:
  engine::Ref<engine::Selectable> Selectable;
  std::vector<BridgedSelector> Bridges;

  void AddBridge(Enum::SelectDirection direction, engine::Selectable* from,
                 engine::Selectable* to) {
    Bridges.push_back({direction, from, to});
  }
  void ResetBridges() { Bridges.clear(); }
};

}  // namespace Velmo
