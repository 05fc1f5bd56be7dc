/*
 * Turns a sprite, or no sprite at all, into screen-space geometry for the draw list. Populate
 * rejects what cannot show, fits the rectangle to the sprite's aspect when asked, and passes the
 * result to one of three helpers. Each helper works in local coordinates, maps its points through
 * the local-to-screen matrix and adds its shape to the builder. Radial fills also use RadialSetup
 * for the pie's centre and angles and RayHit for the points where its edges leave the rectangle.
 * Nothing here changes the image, so a frame's output depends only on its fields, the sprite and
 * the context.
 */
#include "engine/render/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// A ray direction component smaller than this runs parallel to that edge.
constexpr float RAY_PARALLEL_EPSILON = 1e-6f;
// Any real hit on the rectangle is nearer than this; a larger distance means no edge was hit.
constexpr float RAY_NO_HIT = 1e30f;
// Smallest border sum a slice is divided by, so a sprite with zero borders cannot divide by zero.
constexpr float MIN_BORDER_SUM = 1e-6f;
// A corner this close (squared, in local units) to the pie centre has no angle of its own.
constexpr float CORNER_AT_CENTRE_SQR = 1e-10f;
// Degrees within which a corner counts as lying on the sweep's start or end ray.
constexpr float SWEEP_EDGE_DEGREES = 1e-4f;

// Texture coordinates of a local point: u across the rectangle, v down from its top.
Vec2 UvOf(const Rect& r, Vec2 p) {
  // A side of zero length yields coordinate 0 rather than a division by zero. Local y grows
  // upward, so the bottom edge gets v 1 and the top edge v 0.
  return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? 1 - (p.y - r.y) / r.height : 0};
}

// Finds where a ray from `c` leaves the rectangle, with angles counter-clockwise from the +x axis.
// The direction has unit length, so each division gives the distance to one edge line and the
// smallest is the exit. `c` must lie inside the rectangle or on its border.
Vec2 RayHit(const Rect& r, Vec2 c, float angleDeg) {
  const float a = angleDeg * DEG2RAD;
  const float dx = std::cos(a), dy = std::sin(a);
  float t = RAY_NO_HIT;
  // The epsilon matters for pies centred on an edge or corner: at 90 degrees the cosine comes out
  // as a tiny nonzero number, and dividing the zero distance to the left edge by it would collapse
  // the hit onto the centre.
  if (dx > RAY_PARALLEL_EPSILON) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -RAY_PARALLEL_EPSILON) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > RAY_PARALLEL_EPSILON) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -RAY_PARALLEL_EPSILON) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t >= RAY_NO_HIT) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// The pie centre, the clockwise start angle and the full sweep of a radial fill.
void RadialSetup(Image::FillMethod method, int origin, const Rect& r, Vec2& centre, float& start,
                 float& sweep) {
  // Angles are for a clockwise fill, so the sweep runs from `start` down to `start - sweep`.
  // Radial90 with origin 0 sits in the bottom-left corner and turns from 90 (up) to 0 (right). The
  // caller moves `start` for the other direction.
  const Vec2 mid = r.center();
  switch (method) {
    case Image::FillMethod::Radial90: {
      sweep = 90;
      // Masking keeps the origin within 0 to 3, so a value of 5 acts as 1.
      switch (origin & 3) {
        case 0:
          centre = {r.xMin(), r.yMin()};
          start = 90;
          break;
        case 1:
          centre = {r.xMin(), r.yMax()};
          start = 0;
          break;
        case 2:
          centre = {r.xMax(), r.yMax()};
          start = -90;
          break;
        default:
          centre = {r.xMax(), r.yMin()};
          start = 180;
          break;
      }
      break;
    }
    case Image::FillMethod::Radial180: {
      sweep = 180;
      switch (origin & 3) {
        case 0:
          centre = {mid.x, r.yMin()};
          start = 180;
          break;
        case 1:
          centre = {r.xMin(), mid.y};
          start = 90;
          break;
        case 2:
          centre = {mid.x, r.yMax()};
          start = 0;
          break;
        default:
          centre = {r.xMax(), mid.y};
          start = -90;
          break;
      }
      break;
    }
    default: {
      sweep = 360;
      centre = mid;
      switch (origin & 3) {
        case 0:
          start = -90;
          break;
        case 1:
          start = 0;
          break;
        case 2:
          start = 90;
          break;
        default:
          start = 180;
          break;
      }
      break;
    }
  }
}

}  // namespace

// Measures the sprite being drawn, so setting an override can change the reported size.
Vec2 Image::preferredSize() const {
  const std::shared_ptr<Sprite>& sprite = activeSprite();
  return sprite ? sprite->nativeSize() : Vec2{0, 0};
}

void Image::Populate(DrawListBuilder& builder, const GraphicContext& ctx) const {
  Color color = _color * _tint;
  color.a *= ctx.alpha;
  // A fully transparent image adds no geometry.
  if (color.a <= 0) return;
  Rect r = ctx.localRect;
  if (r.width == 0 || r.height == 0) return;
  const Affine2& m = ctx.localToScreen;
  // A zero determinant flattens the rectangle to a line or a point on screen. A negative one is
  // only a mirror image and is still drawn.
  if (m.Determinant() == 0) return;
  const Sprite* sprite = activeSprite().get();

  // The larger ratio decides which side is kept. A square sprite in a 200 by 100 rectangle has
  // ratio 1 against 2, so it keeps the height, becomes 100 wide and moves 50 to the right to stay
  // centred.
  if (_preserveAspect && sprite && sprite->nativeSize().x > 0 && sprite->nativeSize().y > 0) {
    const float sa = sprite->nativeSize().x / sprite->nativeSize().y;
    const float ra = r.width / r.height;
    if (sa > ra) {
      const float h = r.width / sa;
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    } else {
      const float w = r.height * sa;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
  }

  // Sliced without a sprite or borders, and Filled at a full amount, both end up in the simple
  // path. `_detail` only scales the pixel size requested for the art, not the geometry.
  if (_type == Type::Sliced && sprite && !sprite->border().IsZero())
    PopulateSliced(builder, *sprite, r, m, color, ctx.pixelScale * _detail);
  else if (_type == Type::Filled && _fillAmount < 1.0f)
    PopulateFilled(builder, sprite, r, m, color, ctx.pixelScale * _detail);
  else
    PopulateSimple(builder, sprite, r, m, color, ctx.pixelScale * _detail);
}

void Image::PopulateSliced(DrawListBuilder& builder, const Sprite& sprite, const Rect& r,
                           const Affine2& m, Color color, float pixelScale) const {
  const SpriteBorder& b = sprite.border();
  const Vec2 ns = sprite.nativeSize();
  // Borders shrink together when the rectangle is smaller than they are.
  const float sx = std::min(1.0f, std::fabs(r.width) / std::max(MIN_BORDER_SUM, b.left + b.right));
  const float sy = std::min(1.0f, std::fabs(r.height) / std::max(MIN_BORDER_SUM, b.bottom + b.top));
  // Four grid lines per axis bound the nine cells. With borders of 30 and 30 in a width of 40,
  // `sx` is 2/3, so each border takes 20 and the middle column has no width.
  const float xs[4] = {r.xMin(), r.xMin() + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
  // The texture lines use the unshrunk borders, so a squeezed border still shows its whole strip
  // of art. `vs` runs from 1 to 0 because `ys` starts at the bottom.
  const float us[4] = {0, b.left / ns.x, 1 - b.right / ns.x, 1};
  const float vs[4] = {1, 1 - b.bottom / ns.y, b.top / ns.y, 0};
  std::array<DrawVertex, 36> verts;
  int quads = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skipping the centre leaves eight quads. `quads` counts only those written, which keeps the
      // vertices contiguous.
      if (i == 1 && j == 1 && !_fillCenter) continue;
      DrawVertex* q = &verts[static_cast<size_t>(quads * 4)];
      q[0] = {m.Apply({xs[i], ys[j]}), {us[i], vs[j]}, color};
      q[1] = {m.Apply({xs[i], ys[j + 1]}), {us[i], vs[j + 1]}, color};
      q[2] = {m.Apply({xs[i + 1], ys[j + 1]}), {us[i + 1], vs[j + 1]}, color};
      q[3] = {m.Apply({xs[i + 1], ys[j]}), {us[i + 1], vs[j]}, color};
      ++quads;
    }
  // Borders keep their size, so the art is needed at its own scale only.
  builder.AddQuads(DrawKind::Image, &sprite, verts.data(), quads, color, ns * pixelScale);
}

void Image::PopulateFilled(DrawListBuilder& builder, const Sprite* sprite, const Rect& r,
                           const Affine2& m, Color color, float pixelScale) const {
  if (_fillAmount <= 0) return;
  const Vec2 pixelSize{r.width * pixelScale, r.height * pixelScale};
  // Eight slots suffice: a pie needs at most the centre, two edge hits and four corners.
  Vec2 pts[8];
  Vec2 uvs[8];
  int n = 0;
  // Texture coordinates come from the full rectangle, so a partial fill crops the art instead of
  // squashing it.
  auto add = [&](Vec2 p) {
    pts[n] = m.Apply(p);
    uvs[n] = UvOf(r, p);
    ++n;
  };
  if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
    Rect f = r;
    if (_fillMethod == FillMethod::Horizontal) {
      f.width = r.width * _fillAmount;
      // With width 200, amount 0.25 and the right origin, the strip is 50 wide and shows u from
      // 0.75 to 1. An origin other than 1 fills from the left.
      if (_fillOrigin == OriginRight) f.x = r.xMax() - f.width;
    } else {
      f.height = r.height * _fillAmount;
      if (_fillOrigin == OriginTop) f.y = r.yMax() - f.height;
    }
    add({f.xMin(), f.yMin()});
    add({f.xMin(), f.yMax()});
    add({f.xMax(), f.yMax()});
    add({f.xMax(), f.yMin()});
  } else {
    Vec2 centre;
    float start = 0, total = 360;
    RadialSetup(_fillMethod, _fillOrigin, r, centre, start, total);
    const float dir = _fillClockwise ? -1.0f : 1.0f;
    // A counter-clockwise fill begins at the far end of the same arc. For Radial90 at origin 0 the
    // start moves from 90 to 0 and the angle then rises.
    if (!_fillClockwise) start -= total;
    const float sweep = total * _fillAmount;
    // The centre goes first, followed by the outline in sweep order, so the fan's triangles share
    // the centre.
    add(centre);
    add(RayHit(r, centre, start));
    // Corners passed by the sweep, in sweep order.
    const Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float deltas[4];
    int order[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2 d = corners[i] - centre;
      if (d.SqrLength() < CORNER_AT_CENTRE_SQR) continue;
      float a = std::atan2(d.y, d.x) * RAD2DEG;
      // Measures how far the sweep turns before reaching the corner. fmod keeps the sign of its
      // first argument, hence the correction into 0 to 360. On a square with Radial360, origin 0,
      // clockwise and half full, the corners come out at 45 (bottom-left), 135 (top-left), 225 and
      // 315; only the first two lie within the sweep of 180.
      float delta = std::fmod((a - start) * dir, 360.0f);
      if (delta < 0) delta += 360.0f;
      // Corners on either end ray are left out because RayHit already supplies those points.
      if (delta > SWEEP_EDGE_DEGREES && delta < sweep - SWEEP_EDGE_DEGREES) {
        deltas[count] = delta;
        order[count] = i;
        ++count;
      }
    }
    // Insertion sort by turn, moving the corner indices along with their angles; there are at most
    // four entries.
    for (int i = 1; i < count; ++i)
      for (int j = i; j > 0 && deltas[j] < deltas[j - 1]; --j) {
        std::swap(deltas[j], deltas[j - 1]);
        std::swap(order[j], order[j - 1]);
      }
    for (int i = 0; i < count; ++i) add(corners[order[i]]);
    add(RayHit(r, centre, start + dir * sweep));
  }
  builder.AddFan(DrawKind::Image, sprite, pts, uvs, n, color, pixelSize);
}

void Image::PopulateSimple(DrawListBuilder& builder, const Sprite* sprite, const Rect& r,
                           const Affine2& m, Color color, float pixelScale) const {
  const Vec2 pixelSize{r.width * pixelScale, r.height * pixelScale};
  Vec2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                     m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
  builder.AddQuad(DrawKind::Image, sprite, corners, {0, 0, 1, 1}, color, pixelSize);
}

}  // namespace engine
