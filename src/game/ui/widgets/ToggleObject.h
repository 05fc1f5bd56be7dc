#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventInterfaces.h"

namespace Velmo {

/// A two-state switch shown as one of two objects, each with a selected look
/// (an `ImageSwitchObject` on each).
class ToggleObject : public engine::Behaviour,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler {
 public:
  engine::Ref<engine::GameObject> ActiveObject;
  engine::Ref<engine::GameObject> DisabledObject;
  bool IsActiveStatus = false;

  /// Stores the state; `ActiveObject` is shown exactly when active,
  /// `DisabledObject` exactly when not.
  void SetActive(bool isActive);
  /// Whether `ActiveObject` is active in the hierarchy.
  bool IsActive() const;

  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 private:
  void ShowSelected(bool isSelected);
};

}  // namespace Velmo
