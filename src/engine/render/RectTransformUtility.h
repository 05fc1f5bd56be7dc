#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// Conversions between screen pixels and user-interface rectangles, through
/// the rectangle's root canvas (overlay, camera or world space).
class RectTransformUtility {
 public:
  /// The screen point in the rectangle's local space (relative to its
  /// pivot). False when the rectangle is under no canvas or degenerate.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                 Vec2& localPoint);
  /// Whether the screen point lies inside the rectangle as drawn.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
  /// The rectangle's corners in screen pixels (bottom-left, top-left,
  /// top-right, bottom-right).
  static void GetScreenCorners(const RectTransform* rect, Vec2 out[4]);
  /// A world point through a camera to screen pixels (overlay convention).
  static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
};

}  // namespace engine
