/*
 * Declares the behaviour that turns select and deselect events into two outline colours, returning
 * to the deselected one when disabled.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Image;
}

namespace Velmo {

/// Colours a part button's outline while the remote control selects it.
class DollOutline : public engine::Behaviour,
                    public engine::ISelectHandler,
                    public engine::IDeselectHandler {
 public:
  engine::Color SelectedColor{1.0f, 0.78f, 0.35f, 1};
  // Alpha 0 makes the outline invisible, not white, so deselecting needs no disabling of the
  // image.
  engine::Color DeselectedColor{1, 1, 1, 0};
  engine::Ref<engine::Image> OutlineImage;

  void SetColorSelected();
  void SetColorDeselected();
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 protected:
  void OnDisable() override;
};

}  // namespace Velmo
