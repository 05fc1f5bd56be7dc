/*
 * Lays the arrow over its target by copying anchors and size, then moves it to the chosen edge;
 * without a rectangle of its own it is only activated.
 */
#include "game/tutorial/TutorialArrow.h"

#include "engine/core/GameObject.h"

namespace Velmo {

void TutorialArrow::Show(const engine::RectTransform* target, Direction direction) {
  engine::RectTransform* arrow = Rect.get();
  if (target && arrow) {
    const engine::Vec2 pivot = target->pivot();
    const engine::Vec2 size = target->rect().size();
    const engine::Vec2 at = target->anchoredPosition();
    arrow->SetAnchorMin(target->anchorMin());
    arrow->SetAnchorMax(target->anchorMax());
    arrow->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    arrow->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    // Share of the height above the target's bottom edge. With pivot 0.5, height 100, Offset.y 10
    // and at.y 20, `Bottom` gives 0.5 * 110 + 20 = 75 and `Top` gives -35.
    const float k = direction == Direction::Bottom ? 1.0f : 0.0f;
    arrow->SetAnchoredPosition(
        {(0.5f - pivot.x) * size.x + Offset.x + at.x, (k - pivot.y) * (size.y + Offset.y) + at.y});
    // The art points down; turned over it points up at a bottom edge.
    arrow->SetLocalRotation(direction == Direction::Bottom ? 0.0f : 180.0f);
  }
  gameObject()->SetActive(true);
}

void TutorialArrow::Hide() {
  gameObject()->SetActive(false);
}

}  // namespace Velmo
