#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class DrawListBuilder;
class RectTransform;

/// Where and how a graphic is drawn this frame, computed by the canvas walk.
struct GraphicContext {
  /// The graphic's local space (its rectangle's space) to screen pixels.
  Affine2 localToScreen;
  /// The graphic's rectangle in its local space (relative to the pivot).
  Rect localRect;
  /// Canvas-group alpha times anything above it; multiplies the colour.
  float alpha = 1.0f;
  /// Screen pixels per local unit (for rasterizing crisp art and glyphs).
  float pixelScale = 1.0f;
};

/// Base of everything drawn on a canvas (images and texts). Drawn when
/// enabled, on an object active in the hierarchy, under an enabled canvas.
/// The colour includes the alpha; the tint multiplies it and belongs to the
/// controls' colour transitions, so the game's colour animation and a
/// button's highlight never overwrite each other.
class Graphic : public Behaviour {
 public:
  Color color() const { return _color; }
  virtual void SetColor(Color c) { _color = c; }
  float alpha() const { return _color.a; }
  void SetAlpha(float a) { SetColor(_color.WithAlpha(a)); }

  Color tint() const { return _tint; }
  void SetTint(Color c) { _tint = c; }

  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }

  /// The nearest canvas in the parents (or on this object); null if none.
  Canvas* canvas() const;
  RectTransform* rectTransform() const;

  /// The size that fits the content (native sprite size, text extent).
  virtual Vec2 preferredSize() const { return {0, 0}; }
  /// Resizes the rectangle to `preferredSize`, keeping its anchors.
  virtual void SetNativeSize();

  /// Adds this graphic's geometry for the current frame.
  virtual void Populate(DrawListBuilder& builder, const GraphicContext& context) const = 0;

 protected:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
};

}  // namespace engine
