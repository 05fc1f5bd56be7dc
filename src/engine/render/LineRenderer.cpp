/*
 * Draws a polyline as one command of up to 64 quads, one per segment. Populate first measures the
 * whole line, because width and colour are blended by the distance covered, and then builds each
 * quad in world space before mapping it to the screen.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayer.h"

#include <array>

namespace engine {

LineRenderer::LineRenderer() : _positions(2) {}

// A negative count empties the line; growing it keeps the existing points.
void LineRenderer::SetPositionCount(int count) {
  _positions.resize(count < 0 ? 0 : static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return;
  _positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return _positions[static_cast<size_t>(index)];
}

void LineRenderer::Populate(DrawListBuilder& builder) const {
  if (_positions.size() < 2 || !builder.hasCamera()) return;
  const Affine2 toWorld = _useWorldSpace ? Affine2{} : transform()->localToWorldMatrix();
  const Affine2 m = builder.worldToScreen();
  float total = 0;
  for (size_t i = 1; i < _positions.size(); ++i)
    total +=
        Vec2::Distance(toWorld.Apply(_positions[i - 1].xy()), toWorld.Apply(_positions[i].xy()));
  // With all points in one place there is no length to divide by below.
  if (total <= 0) return;

  SortKey key;
  key.group = 0;
  key.layerValue = SortingLayer::GetLayerValueFromID(sortingLayerID());
  key.order = sortingOrder();
  // In world space the first point alone decides the depth of the whole line.
  key.depth = (_useWorldSpace ? _positions[0].z : transform()->position().z) - builder.cameraZ();
  key.serial = serial();
  builder.SetSource(gameObject(), nullptr, nullptr, key);

  // Segments of a polyline go in as one command; most lines are two points.
  constexpr int MAX_SEGMENTS = 64;
  std::array<DrawVertex, MAX_SEGMENTS * 4> verts;
  int quads = 0;
  float run = 0;
  for (size_t i = 1; i < _positions.size() && quads < MAX_SEGMENTS; ++i) {
    const Vec2 a = toWorld.Apply(_positions[i - 1].xy());
    const Vec2 b = toWorld.Apply(_positions[i].xy());
    const float len = Vec2::Distance(a, b);
    // Repeated points have no direction and would divide by zero; they use up no quad.
    if (len <= 0) continue;
    // For x positions 0, 10 and 40, the first segment covers 0 to 0.25. A width going from 4 to 0
    // gives it half-widths 2 and 1.5.
    const float t0 = run / total, t1 = (run + len) / total;
    run += len;
    const float w0 = math::Lerp(_startWidth, _endWidth, t0) * 0.5f;
    const float w1 = math::Lerp(_startWidth, _endWidth, t1) * 0.5f;
    const Color c0 = Color::Lerp(_startColor, _endColor, t0);
    const Color c1 = Color::Lerp(_startColor, _endColor, t1);
    const Vec2 dir = (b - a) / len;
    // The direction turned a quarter counter-clockwise. Offsetting before the camera transform
    // makes widths world units.
    const Vec2 n{-dir.y, dir.x};
    DrawVertex* q = &verts[static_cast<size_t>(quads * 4)];
    q[0] = {m.Apply(a - n * w0), {0, 1}, c0};
    q[1] = {m.Apply(a + n * w0), {0, 0}, c0};
    q[2] = {m.Apply(b + n * w1), {1, 0}, c1};
    q[3] = {m.Apply(b - n * w1), {1, 1}, c1};
    ++quads;
  }
  if (quads == 0 || (_startColor.a <= 0 && _endColor.a <= 0)) return;
  builder.AddQuads(DrawKind::Line, nullptr, verts.data(), quads, _startColor, {});
}

}  // namespace engine
