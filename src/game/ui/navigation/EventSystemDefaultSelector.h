#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Velmo {

/// Sits on a panel's or popup's default control and selects it (on a
/// television) at the end of the frame in which the control became active.
class EventSystemDefaultSelector : public engine::Behaviour {
 public:
  /// When set the selector never selects on its own; only `SetSelected` does
  /// (the selection popup calls it once its opening has finished).
  bool IsCustom = false;

  /// On a television only: selects the button on this object if that button's
  /// object is active in the hierarchy.
  void SetSelected();

 protected:
  void OnEnable() override { _isOnEnable = true; }
  void LateUpdate() override;

 private:
  engine::Button* button();

  bool _isOnEnable = false;
  engine::Ref<engine::Button> _button;
  bool _lookedUp = false;
};

}  // namespace Velmo
