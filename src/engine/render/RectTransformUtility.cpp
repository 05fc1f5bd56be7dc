/*
 * Converts between screen pixels and a rectangle's local space through one matrix, local to world
 * to screen, taken from the canvas the rectangle sits under. The rectangle queries build that
 * matrix first and fall back to false or zeroed corners when there is none. The camera conversion
 * needs no canvas.
 */
#include "engine/render/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasWalk.h"

namespace engine {
namespace {

bool ScreenMatrix(const RectTransform* rect, Affine2& out) {
  if (!rect) return false;
  const Canvas* canvas = nullptr;
  // The walk starts at the rectangle's own object and takes the nearest enabled canvas; disabled
  // ones are passed over.
  for (const Transform* t = rect; t && !canvas; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->enabled()) {
        canvas = cv;
        break;
      }
  if (!canvas) return false;
  out = canvas->worldToScreenMatrix() * rect->localToWorldMatrix();
  // A zero scale on one axis gives determinant 0, and such a matrix cannot be inverted for the
  // screen-to-local conversion.
  return out.Determinant() != 0;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vec2 screenPoint, Vec2& localPoint) {
  Affine2 m;
  if (!ScreenMatrix(rect, m)) return false;
  localPoint = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vec2 screenPoint) {
  Vec2 q[4];
  Affine2 m;
  if (!ScreenMatrix(rect, m)) return false;
  detail::RectCorners(m, rect->rect(), q);
  return detail::QuadContains(q, screenPoint);
}

void RectTransformUtility::GetScreenCorners(const RectTransform* rect, Vec2 out[4]) {
  Affine2 m;
  if (!ScreenMatrix(rect, m)) {
    for (int i = 0; i < 4; ++i) out[i] = {};
    return;
  }
  detail::RectCorners(m, rect->rect(), out);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec3 world) {
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

}  // namespace engine
