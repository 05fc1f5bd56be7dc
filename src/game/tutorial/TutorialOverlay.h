#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"

namespace Velmo {

/// The full-screen dimming of the tutorial overlay kit. A tap on it acts as a
/// tap on the box.
class TutorialOverlay : public engine::Behaviour {
 public:
  /// The opacity of the dimming when it is not transparent.
  static constexpr float OPAQUE_ALPHA = 0.94f;

  /// The full-screen image whose opacity is set.
  engine::Ref<engine::Image> Image;

  /// Activates the overlay above its siblings, transparent (a tap catcher
  /// only) or dimming, its colour kept.
  void Show(bool isTransparent);
  void Hide();
  void OnClickOverlay();
};

}  // namespace Velmo
