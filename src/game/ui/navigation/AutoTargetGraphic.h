#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Velmo {

/// Points a button's state graphic at whichever of two graphics is shown, so
/// a control that swaps its picture keeps showing its selected and pressed
/// looks on the visible one.
class AutoTargetGraphic : public engine::Behaviour {
 public:
  engine::Ref<engine::Selectable> Button;
  engine::Ref<engine::Graphic> ActiveGraphic;
  engine::Ref<engine::Graphic> DisableGraphic;

 protected:
  void Update() override;

 private:
  bool _isActive = true;
};

}  // namespace Velmo
