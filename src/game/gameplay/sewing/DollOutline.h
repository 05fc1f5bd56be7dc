#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Velmo {

/// Marks the part button the remote control selects: its outline takes
/// `SelectedColor`, the halo behind it lights and the part's picture lifts
/// a little towards the viewer; all of it undone on deselect.
class DollOutline : public engine::Behaviour,
                    public engine::ISelectHandler,
                    public engine::IDeselectHandler {
 public:
  engine::Color SelectedColor{1.0f, 0.78f, 0.35f, 1};
  engine::Color DeselectedColor{1, 1, 1, 0};
  engine::Ref<engine::Image> OutlineImage;
  engine::Ref<engine::Image> HaloImage;
  engine::Ref<engine::Transform> Lifted;
  float LiftScale = 1.12f;

  bool IsMarked() const { return _marked; }

  void SetColorSelected();
  void SetColorDeselected();
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool _marked = false;
};

}  // namespace Velmo
