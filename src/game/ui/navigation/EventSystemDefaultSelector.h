#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

namespace Velmo {

/// Sits on a panel's or popup's default control and selects it (on a
/// television) at the end of the frame in which the control became active.
/// The control may be any selectable one: a button, a slider, a toggle.
class EventSystemDefaultSelector : public engine::Behaviour {
 public:
  /// When set the selector never selects on its own; only `SetSelected` does
  /// (the selection popup calls it once its opening has finished).
  bool IsCustom = false;

  /// On a television only: selects the control on this object if that
  /// control's object is active in the hierarchy.
  void SetSelected();

 protected:
  void OnEnable() override { _isOnEnable = true; }
  void LateUpdate() override;

 private:
  engine::Selectable* control();

  bool _isOnEnable = false;
  engine::Ref<engine::Selectable> _control;
  bool _lookedUp = false;
};

}  // namespace Velmo
