/*
 * Reports a dimming image to `StaticOverlay` on enable and disable, found the same way both times
 * so that hiding matches the entry showing added.
 */
#include "game/ui/util/Overlay.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/ui/util/StaticOverlay.h"

namespace Velmo {

engine::Image* Overlay::Dimmer() const {
  return Image ? Image.get() : GetComponent<engine::Image>();
}

void Overlay::OnEnable() {
  StaticOverlay::OverlayShown(Dimmer());
}

void Overlay::OnDisable() {
  StaticOverlay::OverlayHidden(Dimmer());
}

}  // namespace Velmo
