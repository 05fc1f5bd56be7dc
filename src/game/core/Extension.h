#pragma once

#include "engine/core/Math.h"

namespace Velmo {

/// Extension operations on engine types.
struct Extension {
  /// Sets the alpha of anything with a colour (`color()` / `SetColor(Color)`),
  /// clamped to 0..1, keeping red, green and blue.
  template <class Graphic>
  static void SetAlpha(Graphic& graphic, float alpha) {
    engine::Color c = graphic.color();
    c.a = engine::math::Clamp01(alpha);
    graphic.SetColor(c);
  }
  template <class Graphic>
  static void SetAlpha(Graphic* graphic, float alpha) {
    if (graphic) SetAlpha(*graphic, alpha);
  }

  /// `SetAlpha` of the current alpha plus `alpha`.
  template <class Graphic>
  static void ModifyAlpha(Graphic& graphic, float alpha) {
    SetAlpha(graphic, graphic.color().a + alpha);
  }
  template <class Graphic>
  static void ModifyAlpha(Graphic* graphic, float alpha) {
    if (graphic) ModifyAlpha(*graphic, alpha);
  }
};

}  // namespace Velmo
