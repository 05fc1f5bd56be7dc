#pragma once

#include <algorithm>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

/// A sprite (or, with none, a solid box) drawn in its rectangle.
///
/// - Simple: stretched over the rectangle (or fitted inside it, centred,
///   with `preserveAspect`).
/// - Sliced: the sprite's 9-slice borders keep their size, the middle
///   stretches; a sprite without borders draws as Simple.
/// - Filled: only a part is drawn, `fillAmount` of it (0 to 1), growing
///   from `fillOrigin` — horizontally (origin Left 0 / Right 1), vertically
///   (Bottom 0 / Top 1), or as a pie slice about the centre for Radial360
///   (origin Bottom 0, Right 1, Top 2, Left 3; clockwise by default).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
  enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  /// The image's own sprite.
  const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  /// Drawn instead of `sprite()` while set; null when there is none. The
  /// controls' sprite swap shows their state sprites through it, so the own
  /// sprite stays the game's to change (and an animation's) in the meantime.
  const std::shared_ptr<Sprite>& overrideSprite() const { return _overrideSprite; }
  /// Null takes the override away, and the own sprite shows again.
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { _overrideSprite = std::move(sprite); }
  /// The sprite that is drawn: the override when set, else the own sprite.
  const std::shared_ptr<Sprite>& activeSprite() const {
    return _overrideSprite ? _overrideSprite : _sprite;
  }

  Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  /// The share of its size on screen its vector art is rasterized at (1 by
  /// default): soft art such as a glow or a stain looks the same drawn from
  /// a raster a quarter the size, at a sixteenth of the memory.
  void SetDetail(float share) { _detail = std::clamp(share, 0.05f, 1.0f); }
  float detail() const { return _detail; }

  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  float fillAmount() const { return _fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) { _fillAmount = math::Clamp01(amount); }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  bool fillCenter() const { return _fillCenter; }
  void SetFillCenter(bool v) { _fillCenter = v; }

  /// The drawn sprite's native size (0 by 0 without a sprite).
  Vec2 preferredSize() const override;

  void Populate(DrawListBuilder& builder, const GraphicContext& context) const override;

 private:
  // One per image type; `r` is the local rectangle after aspect preservation, `m` maps it to the
  // screen.
  void PopulateSliced(DrawListBuilder& builder, const Sprite& sprite, const Rect& r,
                      const Affine2& m, Color color, float pixelScale) const;
  void PopulateFilled(DrawListBuilder& builder, const Sprite* sprite, const Rect& r,
                      const Affine2& m, Color color, float pixelScale) const;
  void PopulateSimple(DrawListBuilder& builder, const Sprite* sprite, const Rect& r,
                      const Affine2& m, Color color, float pixelScale) const;

  std::shared_ptr<Sprite> _sprite;
  std::shared_ptr<Sprite> _overrideSprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  float _fillAmount = 1.0f;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
  float _detail = 1.0f;
  bool _fillCenter = true;
};

}  // namespace engine
