/*
 * Turns a sprite into one screen-space quad. The local rectangle around the pivot goes through the
 * world and camera matrices, and the quad is queued after its sort key is set.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
  if (!_sprite) return {0, 0};
  return _sprite->nativeSize() / _sprite->pixelsPerUnit();
}

void SpriteRenderer::Populate(DrawListBuilder& builder) const {
  if (!_sprite || !builder.hasCamera() || _color.a <= 0) return;
  const Affine2 world = transform()->localToWorldMatrix();
  if (world.Determinant() == 0) return;
  const Affine2 m = builder.worldToScreen() * world;
  const Vec2 s = size();
  const Vec2 pv = _sprite->pivot();
  // A 200x100 sprite at 100 pixels per unit with a centred pivot spans (-1, -0.5) to (1, 0.5).
  const float x0 = -pv.x * s.x, y0 = -pv.y * s.y, x1 = x0 + s.x, y1 = y0 + s.y;
  const Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}),
                           m.Apply({x1, y0})};
  Rect uv{0, 0, 1, 1};
  // A flip starts at the far edge with a negative extent, leaving the corners alone; the second
  // keeps the first's values, so both combine.
  if (_flipX) uv = {1, uv.y, -1, uv.height};
  if (_flipY) uv = {uv.x, 1, uv.width, -1};
  SortKey key;
  key.group = 0;
  key.layerValue = SortingLayer::GetLayerValueFromID(sortingLayerID());
  key.order = sortingOrder();
  key.depth = transform()->position().z - builder.cameraZ();
  key.serial = serial();
  builder.SetSource(gameObject(), nullptr, nullptr, key);
  // Top and left edge lengths, measured after the transform, so scale and zoom are included.
  const Vec2 pixelSize =
      Vec2{Vec2::Distance(corners[1], corners[2]), Vec2::Distance(corners[0], corners[1])} *
      _detail;
  builder.AddQuad(DrawKind::Sprite, _sprite.get(), corners, uv, _color, pixelSize);
}

}  // namespace engine
