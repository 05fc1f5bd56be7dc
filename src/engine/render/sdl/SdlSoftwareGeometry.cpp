#include "engine/render/sdl/SdlSoftwareGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

/// SDL multiplies a triangle's doubled area in half pixels (4 times the
/// doubled area in pixels) by a texel coordinate in an int; half of the
/// int range leaves room for its rounding of corners to whole pixels.
constexpr double AREA_LIMIT = 1073741824.0;
/// How far past the target a corner may lie before SDL's edge sums, also
/// ints, are at risk.
constexpr float COORD_MARGIN = 2048.0f;
/// A triangle clipped by a box has at most 7 corners, by two boxes 11.
constexpr int MAX_POLY = 16;

using Poly = std::array<SDL_Vertex, MAX_POLY>;

bool UvInside(const SDL_Vertex& v) {
  return v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1;
}

bool Finite(const SDL_Vertex& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
         std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

double Cross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const double abx = static_cast<double>(b.position.x) - a.position.x;
  const double aby = static_cast<double>(b.position.y) - a.position.y;
  const double acx = static_cast<double>(c.position.x) - a.position.x;
  const double acy = static_cast<double>(c.position.y) - a.position.y;
  return abx * acy - aby * acx;
}

Uint8 LerpChannel(Uint8 a, Uint8 b, double t) {
  const double v = a + (static_cast<double>(b) - a) * t;
  return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
  auto mix = [t](float x, float y) {
    return static_cast<float>(x + (static_cast<double>(y) - x) * t);
  };
  SDL_Vertex v;
  v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
  v.color = {LerpChannel(a.color.r, b.color.r, t), LerpChannel(a.color.g, b.color.g, t),
             LerpChannel(a.color.b, b.color.b, t), LerpChannel(a.color.a, b.color.a, t)};
  v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
  return v;
}

float& Coord(SDL_Vertex& v, bool y) {
  return y ? v.position.y : v.position.x;
}
float Coord(const SDL_Vertex& v, bool y) {
  return y ? v.position.y : v.position.x;
}

// Keeps the part of a polygon on one side of an axis line: coordinate >=
// bound for a lower edge, <= bound for an upper one. Crossings land exactly
// on the line, so the cells on both sides of it get the same corners.
int ClipSide(const Poly& in, int n, Poly& out, bool y, float bound, bool lower) {
  int m = 0;
  for (int i = 0; i < n && m < MAX_POLY - 1; ++i) {
    const SDL_Vertex& p = in[static_cast<size_t>(i)];
    const SDL_Vertex& q = in[static_cast<size_t>((i + 1) % n)];
    const double dp = static_cast<double>(Coord(p, y)) - bound;
    const double dq = static_cast<double>(Coord(q, y)) - bound;
    const bool pin = lower ? dp >= 0 : dp <= 0;
    const bool qin = lower ? dq >= 0 : dq <= 0;
    if (pin) out[static_cast<size_t>(m++)] = p;
    if (pin != qin) {
      SDL_Vertex v = Lerp(p, q, dp / (dp - dq));
      Coord(v, y) = bound;
      out[static_cast<size_t>(m++)] = v;
    }
  }
  return m;
}

int ClipBox(Poly& poly, int n, const SdlSoftwareGeometry::Box& box) {
  Poly tmp;
  n = ClipSide(poly, n, tmp, false, box.x0, true);
  n = ClipSide(tmp, n, poly, false, box.x1, false);
  n = ClipSide(poly, n, tmp, true, box.y0, true);
  return ClipSide(tmp, n, poly, true, box.y1, false);
}

// The side of the grid cells pieces are cut along: any triangle inside a
// cell, its corners rounded to whole pixels by SDL, stays under the limit.
float CellSize(int textureSize) {
  const double side = std::sqrt(AREA_LIMIT / 4.0 / std::max(1, textureSize)) - 3.0;
  return static_cast<float>(std::floor(std::clamp(side, 8.0, 16384.0)));
}

// SDL takes whole texels at a triangle's corners, truncated, and pulls the
// corners on the largest texel of an axis in by one. Corners are set on the
// centres of texels one further out where SDL pulls in, so that each ends on
// the texel nearest its true coordinate and never past the texture's edge.
void SnapToTexels(SDL_Vertex* tri, int size, bool vertical) {
  if (size <= 0) return;
  int texel[3];
  for (int k = 0; k < 3; ++k) {
    const float t = vertical ? tri[k].tex_coord.y : tri[k].tex_coord.x;
    texel[k] = static_cast<int>(
        std::clamp(std::lround(t * static_cast<float>(size)), 0L, static_cast<long>(size - 1)));
  }
  const int high = std::max({texel[0], texel[1], texel[2]});
  const int low = std::min({texel[0], texel[1], texel[2]});
  for (int k = 0; k < 3; ++k) {
    const int n = texel[k] + (high > low && texel[k] == high ? 1 : 0);
    // SDL refuses a whole batch with a coordinate past 1; 1 itself reads as
    // the texel past the last, which it then pulls in.
    (vertical ? tri[k].tex_coord.y : tri[k].tex_coord.x) =
        std::min(1.0f, (static_cast<float>(n) + 0.5f) / static_cast<float>(size));
  }
}

// One axis of a rectangle copy: the drawn span [d0, d1] shows texels from
// t0 (at d0) to t1 (at d1). Clipped to [lo, hi]; a clipped end keeps whole
// texels by reaching a little past the target, unless that would be far.
struct Span {
  int src = 0, srcLength = 0;
  float dst0 = 0, dst1 = 0;
};

bool CopySpan(double d0, double d1, double t0, double t1, double lo, double hi, int size,
              Span& out) {
  const double a = std::max(d0, lo), b = std::min(d1, hi);
  if (!(b > a)) return false;
  const double scale = (t1 - t0) / (d1 - d0);
  const double ta = t0 + (a - d0) * scale, tb = t0 + (b - d0) * scale;
  const bool rising = tb > ta;
  auto clampT = [size](double t) { return std::clamp(t, 0.0, static_cast<double>(size)); };
  double Ta = std::round(ta), Tb = std::round(tb);
  double da = a, db = b;
  if (d0 < lo) {
    const double outward = clampT(rising ? std::floor(ta) : std::ceil(ta));
    const double at = d0 + (outward - t0) / scale;
    if (a - at <= SdlSoftwareGeometry::MAX_COPY_OVERSHOOT) {
      Ta = outward;
      da = at;
    }
  }
  if (d1 > hi) {
    const double outward = clampT(rising ? std::ceil(tb) : std::floor(tb));
    const double at = d0 + (outward - t0) / scale;
    if (at - b <= SdlSoftwareGeometry::MAX_COPY_OVERSHOOT) {
      Tb = outward;
      db = at;
    }
  }
  Ta = clampT(Ta);
  Tb = clampT(Tb);
  // A sliver thinner than a texel still shows the texel under it.
  if (Ta == Tb) {
    double& high = rising ? Tb : Ta;
    double& low = rising ? Ta : Tb;
    if (high < size)
      high += 1;
    else
      low -= 1;
  }
  const double x0 = std::round(da), x1 = std::round(db);
  if (!(x1 > x0)) return false;
  out.src = static_cast<int>(std::min(Ta, Tb));
  out.srcLength = static_cast<int>(std::fabs(Tb - Ta));
  out.dst0 = static_cast<float>(x0);
  out.dst1 = static_cast<float>(x1);
  return out.srcLength > 0;
}

}  // namespace

bool SdlSoftwareGeometry::IsSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                 const Box& target, int textureSize) {
  for (const SDL_Vertex* v : {&a, &b, &c}) {
    // Written so that NaN fails too.
    if (!(v->position.x >= target.x0 - COORD_MARGIN && v->position.x <= target.x1 + COORD_MARGIN &&
          v->position.y >= target.y0 - COORD_MARGIN && v->position.y <= target.y1 + COORD_MARGIN))
      return false;
    if (textureSize > 0 && !UvInside(*v)) return false;
  }
  const double slack =
      std::fabs(b.position.x - a.position.x) + std::fabs(b.position.y - a.position.y) +
      std::fabs(c.position.x - a.position.x) + std::fabs(c.position.y - a.position.y) + 2.0;
  return 4.0 * (std::fabs(Cross(a, b, c)) + slack) * std::max(1, textureSize) < AREA_LIMIT;
}

void SdlSoftwareGeometry::AppendSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                     const Box& clip, int textureWidth, int textureHeight,
                                     std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  Poly poly;
  poly[0] = a;
  poly[1] = b;
  poly[2] = c;
  const int n = ClipBox(poly, 3, clip);
  if (n < 3) return;
  float minX = poly[0].position.x, maxX = minX, minY = poly[0].position.y, maxY = minY;
  for (int i = 1; i < n; ++i) {
    const SDL_FPoint& p = poly[static_cast<size_t>(i)].position;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const float cell = CellSize(std::max(textureWidth, textureHeight));
  const int gx0 = static_cast<int>(std::floor(minX / cell));
  const int gx1 = static_cast<int>(std::floor(maxX / cell));
  const int gy0 = static_cast<int>(std::floor(minY / cell));
  const int gy1 = static_cast<int>(std::floor(maxY / cell));
  for (int gy = gy0; gy <= gy1; ++gy)
    for (int gx = gx0; gx <= gx1; ++gx) {
      Poly piece = poly;
      const Box box{static_cast<float>(gx) * cell, static_cast<float>(gy) * cell,
                    static_cast<float>(gx + 1) * cell, static_cast<float>(gy + 1) * cell};
      const int m = ClipBox(piece, n, box);
      if (m < 3) continue;
      // Corners of their own per triangle: each is snapped to texels for it.
      for (int i = 1; i + 1 < m; ++i) {
        SDL_Vertex tri[3] = {piece[0], piece[static_cast<size_t>(i)],
                             piece[static_cast<size_t>(i + 1)]};
        for (SDL_Vertex& v : tri)
          v.tex_coord = {std::clamp(v.tex_coord.x, 0.0f, 1.0f),
                         std::clamp(v.tex_coord.y, 0.0f, 1.0f)};
        SnapToTexels(tri, textureWidth, false);
        SnapToTexels(tri, textureHeight, true);
        for (const SDL_Vertex& v : tri) {
          indices.push_back(static_cast<int>(vertices.size()));
          vertices.push_back(v);
        }
      }
    }
}

bool SdlSoftwareGeometry::AsRectCopy(const SDL_Vertex quad[4], int textureWidth, int textureHeight,
                                     const Box& target, RectCopy& out) {
  constexpr float EDGE_EPS = 1e-3f;
  constexpr float UV_EPS = 1e-6f;
  const bool textured = textureWidth > 0 && textureHeight > 0;
  float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& v = quad[i];
    if (!Finite(v)) return false;
    const SDL_Color& c0 = quad[0].color;
    if (v.color.r != c0.r || v.color.g != c0.g || v.color.b != c0.b || v.color.a != c0.a)
      return false;
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  if (!(maxX - minX > EDGE_EPS && maxY - minY > EDGE_EPS)) return false;
  // Each corner of the rectangle once; u follows x only and v follows y only.
  int corners = 0;
  float u[2] = {0, 0}, v[2] = {0, 0};
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& q = quad[i];
    const bool left = std::fabs(q.position.x - minX) <= EDGE_EPS;
    const bool right = std::fabs(q.position.x - maxX) <= EDGE_EPS;
    const bool top = std::fabs(q.position.y - minY) <= EDGE_EPS;
    const bool bottom = std::fabs(q.position.y - maxY) <= EDGE_EPS;
    if (left == right || top == bottom) return false;
    const int side = right ? 1 : 0, row = bottom ? 1 : 0;
    const int bit = 1 << (side * 2 + row);
    if (corners & bit) return false;
    corners |= bit;
    if (!textured) continue;
    const bool firstOfSide = !(corners & (1 << (side * 2 + (1 - row))));
    const bool firstOfRow = !(corners & (1 << ((1 - side) * 2 + row)));
    if (firstOfSide)
      u[side] = q.tex_coord.x;
    else if (std::fabs(u[side] - q.tex_coord.x) > UV_EPS)
      return false;
    if (firstOfRow)
      v[row] = q.tex_coord.y;
    else if (std::fabs(v[row] - q.tex_coord.y) > UV_EPS)
      return false;
  }
  if (corners != 0xF) return false;
  out = RectCopy{};
  out.color = quad[0].color;
  if (!textured) {
    const double x0 = std::round(std::max(minX, target.x0));
    const double x1 = std::round(std::min(maxX, target.x1));
    const double y0 = std::round(std::max(minY, target.y0));
    const double y1 = std::round(std::min(maxY, target.y1));
    out.visible = x1 > x0 && y1 > y0;
    out.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
               static_cast<float>(y1 - y0)};
    return true;
  }
  if (std::fabs(u[1] - u[0]) <= UV_EPS || std::fabs(v[1] - v[0]) <= UV_EPS) return false;
  Span sx, sy;
  out.visible =
      CopySpan(minX, maxX, static_cast<double>(u[0]) * textureWidth,
               static_cast<double>(u[1]) * textureWidth, target.x0, target.x1, textureWidth, sx) &&
      CopySpan(minY, maxY, static_cast<double>(v[0]) * textureHeight,
               static_cast<double>(v[1]) * textureHeight, target.y0, target.y1, textureHeight, sy);
  if (!out.visible) return true;
  out.src = {sx.src, sy.src, sx.srcLength, sy.srcLength};
  out.dst = {sx.dst0, sy.dst0, sx.dst1 - sx.dst0, sy.dst1 - sy.dst0};
  int flip = SDL_FLIP_NONE;
  if (u[1] < u[0]) flip |= SDL_FLIP_HORIZONTAL;
  if (v[1] < v[0]) flip |= SDL_FLIP_VERTICAL;
  out.flip = static_cast<SDL_RendererFlip>(flip);
  return true;
}

bool SdlSoftwareGeometry::AsRotatedCopy(const SDL_Vertex quad[4], const Box& target,
                                        RotatedCopy& out) {
  constexpr float UV_EPS = 1e-4f;
  // How far from square or from a parallelogram the corners may be, as a
  // share of the sides: rounding in the transforms, nothing a player sees.
  constexpr double SHAPE_EPS = 1e-3;
  // Corner by texture corner: [u][v].
  const SDL_Vertex* at[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& q = quad[i];
    if (!Finite(q)) return false;
    const SDL_Color& c0 = quad[0].color;
    if (q.color.r != c0.r || q.color.g != c0.g || q.color.b != c0.b || q.color.a != c0.a)
      return false;
    auto end = [](float t, int& side) {
      if (std::fabs(t) <= UV_EPS)
        side = 0;
      else if (std::fabs(t - 1.0f) <= UV_EPS)
        side = 1;
      else
        return false;
      return true;
    };
    int u = 0, v = 0;
    if (!end(q.tex_coord.x, u) || !end(q.tex_coord.y, v) || at[u][v]) return false;
    at[u][v] = &q;
  }
  // The texture's axes on the target, from its top-left corner.
  const double ox = at[0][0]->position.x, oy = at[0][0]->position.y;
  const double ux = at[1][0]->position.x - ox, uy = at[1][0]->position.y - oy;
  const double vx = at[0][1]->position.x - ox, vy = at[0][1]->position.y - oy;
  double w = std::hypot(ux, uy), h = std::hypot(vx, vy);
  if (!(w >= 1.0 && h >= 1.0)) return false;
  const double size = std::max(w, h);
  if (std::fabs(ux * vx + uy * vy) > SHAPE_EPS * w * h) return false;
  if (std::fabs(ox + ux + vx - at[1][1]->position.x) > SHAPE_EPS * size ||
      std::fabs(oy + uy + vy - at[1][1]->position.y) > SHAPE_EPS * size)
    return false;
  double minX = ox, maxX = ox, minY = oy, maxY = oy;
  for (int i = 0; i < 4; ++i) {
    minX = std::min<double>(minX, quad[i].position.x);
    maxX = std::max<double>(maxX, quad[i].position.x);
    minY = std::min<double>(minY, quad[i].position.y);
    maxY = std::max<double>(maxY, quad[i].position.y);
  }
  out = RotatedCopy{};
  out.color = quad[0].color;
  out.visible = maxX > target.x0 && minX < target.x1 && maxY > target.y0 && minY < target.y1;
  if (!out.visible) return true;
  if (minX < target.x0 - MAX_COPY_OVERSHOOT || maxX > target.x1 + MAX_COPY_OVERSHOOT ||
      minY < target.y0 - MAX_COPY_OVERSHOOT || maxY > target.y1 + MAX_COPY_OVERSHOOT)
    return false;
  // SDL turns the rectangle clockwise on a y-down target: its u axis runs
  // along (cos, sin) and its v axis along (-sin, cos). A mirrored picture
  // (u and v the other way round) is the turned one flipped left to right.
  const bool mirrored = ux * vy - uy * vx < 0;
  if (mirrored) out.flip = SDL_FLIP_HORIZONTAL;
  const double radians = mirrored ? std::atan2(-uy, -ux) : std::atan2(uy, ux);
  out.angle = radians * 180.0 / 3.14159265358979323846;
  // SDL cuts the size to whole pixels and scales the picture through a
  // scratch surface unless it matches the texture; whole pixels to the
  // nearest keep a picture drawn at its raster's size on the direct path.
  w = std::round(w);
  h = std::round(h);
  const double cx = ox + (ux + vx) * 0.5, cy = oy + (uy + vy) * 0.5;
  // SDL cuts the corner to whole pixels too; the transforms' rounding
  // error must not push a corner that lies on a pixel to the one before.
  auto snap = [](double x) { return static_cast<float>(std::round(x * 64.0) / 64.0); };
  out.dst = {snap(cx - w * 0.5), snap(cy - h * 0.5), static_cast<float>(w), static_cast<float>(h)};
  return true;
}

}  // namespace engine
