#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Velmo {

/// The arrow of the tutorial overlay kit, which points at a rectangle of the
/// interface from above (`Bottom`: it sits on the target's top edge) or from
/// below (`Top`: on its bottom edge).
class TutorialArrow : public engine::Behaviour {
 public:
  enum class Direction { Bottom = 0, Top = 1 };

  /// The arrow's rectangle.
  engine::Ref<engine::RectTransform> Rect;
  /// Added to the placement; the vertical part is scaled like the height.
  engine::Vec2 Offset{0, 0};

  void Show(const engine::RectTransform* target) { Show(target, Direction::Bottom); }
  /// Takes the target's anchors and size, places itself on the edge the
  /// direction names (turned over for `Top`) and activates. A null target
  /// only activates it.
  void Show(const engine::RectTransform* target, Direction direction);
  void Hide();
};

}  // namespace Velmo
