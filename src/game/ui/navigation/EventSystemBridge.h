#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/ui/navigation/BridgedSelector.h"

#include <vector>

namespace Velmo {

/// Joins a panel's controls into the navigation of the screen behind it
/// while the panel's object is active, and restores the screen's own
/// navigation when it becomes inactive.
class EventSystemBridge : public engine::Behaviour {
 public:
  /// The control inside the panel that the bridges lead to.
  engine::Ref<engine::Selectable> Selectable;
  std::vector<BridgedSelector> Bridges;

  /// For every bridge, the `Direction` neighbour of `From` becomes
  /// `Selectable` when active and `To` when not.
  void SetActive(bool isActive);

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
};

}  // namespace Velmo
