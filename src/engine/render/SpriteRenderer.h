#pragma once

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

/// Draws a sprite in world space at its object's transform: the sprite's
/// native size divided by its pixels per unit, around the sprite's pivot,
/// tinted by `color` (alpha included). A scale of 0 hides it. No sprite
/// draws nothing.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  void SetAlpha(float a) { _color.a = a; }

  bool flipX() const { return _flipX; }
  bool flipY() const { return _flipY; }
  void SetFlipX(bool v) { _flipX = v; }
  void SetFlipY(bool v) { _flipY = v; }
  /// The share of its size on screen its vector art is rasterized at (1 by
  /// default): soft art such as a glow or a stain looks the same drawn from
  /// a raster a quarter the size, at a sixteenth of the memory.
  void SetDetail(float share) { _detail = std::clamp(share, 0.05f, 1.0f); }
  float detail() const { return _detail; }

  /// World-space size of the sprite before the transform's scale.
  Vec2 size() const;

  void Populate(DrawListBuilder& builder) const override;

 private:
  std::shared_ptr<Sprite> _sprite;
  Color _color = Color::White();
  bool _flipX = false;
  bool _flipY = false;
  float _detail = 1.0f;
};

}  // namespace engine
