#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Scrollbar.h"

namespace Velmo {

/// Puts a scrolling panel back at its top whenever it hides, so it opens at
/// the top next time.
class ScrollbarVerticalReset : public engine::Behaviour {
 public:
  engine::Ref<engine::Scrollbar> Scrollbar;

 protected:
  void OnDisable() override {
    if (engine::Scrollbar* bar = Scrollbar.get()) bar->SetValue(1.0f);
  }
};

}  // namespace Velmo
