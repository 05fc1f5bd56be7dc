#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace Velmo {

/// The dimming backdrop of a panel; only one of those shown is drawn
/// (see `StaticOverlay`).
class Overlay : public engine::Behaviour {
 public:
  /// The dimming image; the object's own image when unset.
  engine::Ref<engine::Image> Image;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Image* Dimmer() const;
};

}  // namespace Velmo
