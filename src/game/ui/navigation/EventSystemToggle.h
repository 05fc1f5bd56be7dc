#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/core/Enum.h"

#include <vector>

namespace Velmo {

/// A control whose `Direction` neighbour follows an `EventSystemToggle`.
struct RelatedSelectable {
  engine::Ref<engine::Selectable> Selectable;
  Enum::SelectDirection Direction = Enum::SelectDirection::Right;
};

/// Two controls that stand for the two states of a switch (one shown when it
/// is on, the other when it is off): the related controls' navigation leads
/// to whichever is in effect.
class EventSystemToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::Selectable> Active;
  engine::Ref<engine::Selectable> Deactive;
  std::vector<RelatedSelectable> RelatedSelectables;

  /// Bound to a toggle in scene data. Nothing happens when `isOn` is the
  /// stored state. Otherwise the related controls' neighbours lead to the
  /// control in effect (`Active` when on, `Deactive` when off), and if that
  /// control is selected the selection moves to the other one.
  void SetActive(bool isOn);
  bool isOn() const { return _isOn; }

 private:
  bool _isOn = true;
};

}  // namespace Velmo
