#pragma once

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Image;
}

namespace Velmo {

/// Keeps exactly one dimming overlay drawn however many panels are open, so
/// stacked panels do not darken the screen twice. Class-level state shared
/// by every scene. Main thread only.
class StaticOverlay {
 public:
  /// The overlays shown, in the order they were shown.
  static std::vector<engine::Ref<engine::Image>> OrderImages;

  /// An overlay became visible: it is drawn only if no other is shown.
  static void OverlayShown(engine::Image* image);
  /// An overlay went away: when the remaining ones are all undrawn, the
  /// oldest of them is drawn.
  static void OverlayHidden(engine::Image* image);
};

}  // namespace Velmo
