#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "game/core/Enum.h"

namespace engine {
class Selectable;
}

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

  /// A deep copy: `source` written as JSON and read back.
  template <class T>
  static T Clone(const T& source) {
    return engine::json::Clone(source);
  }

  /// A new `U` from the like-named public fields of `source` (written as JSON
  /// and read back as `U`); fields `source` lacks keep their parameterless values.
  template <class T, class U>
  static U Clone(const T& source) {
    return engine::json::Convert<U>(source);
  }

  // Navigation (defined in NavigationHelper.cpp, beside the selection lookup).
  /// Whether the current screen's selected object is the control's object.
  static bool IsSelected(const engine::Selectable* selectable);
  /// Rewires one neighbour of the control (`target` may be null); the mode
  /// and the other neighbours stay. A direction outside 1 to 4 changes nothing.
  static void ChangeNavigation(engine::Selectable* selectable, Enum::SelectDirection direction,
                               engine::Selectable* target);
};

}  // namespace Velmo
