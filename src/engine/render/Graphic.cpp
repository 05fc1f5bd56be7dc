/*
 * Finds the canvas a graphic belongs to and resizes its rectangle to fit the content.
 */
#include "engine/render/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"

namespace engine {

// A disabled canvas is passed over and the search goes on upwards, so an enabled one further up
// can still be found.
Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

RectTransform* Graphic::rectTransform() const {
  return gameObject()->rectTransform();
}

void Graphic::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Vec2 size = preferredSize();
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace engine
