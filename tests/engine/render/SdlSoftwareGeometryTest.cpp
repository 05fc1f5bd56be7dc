#include "engine/render/sdl/SdlSoftwareGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using engine::SdlSoftwareGeometry;

namespace {

constexpr SdlSoftwareGeometry::Box SCREEN{0, 0, 1920, 1080};
constexpr SDL_Color WHITE{255, 255, 255, 255};

SDL_Vertex V(float x, float y, float u = 0, float v = 0, SDL_Color c = WHITE) {
  return {{x, y}, c, {u, v}};
}

double Cross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  return (static_cast<double>(b.position.x) - a.position.x) * (c.position.y - a.position.y) -
         (static_cast<double>(b.position.y) - a.position.y) * (c.position.x - a.position.x);
}

TEST(SdlSoftwareGeometryTest, TellsTrianglesTheFillerGetsWrong) {
  struct Row {
    const char* what;
    SDL_Vertex a, b, c;
    int textureSize;
    bool safe;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {"a sprite-sized textured triangle", V(100, 100), V(100, 300), V(300, 300), 256, true},
      {"half a full-screen quad, untextured", V(0, 1080), V(0, 0), V(1920, 0), 0, true},
      {"half a full-screen quad, small texture", V(0, 1080), V(0, 0), V(1920, 0), 64, true},
      {"half a full-screen quad, 640 texels", V(0, 1080), V(0, 0), V(1920, 0), 640, false},
      {"a corner far off screen", V(-50000, 0), V(0, 10), V(10, 0), 0, false},
      {"a corner that is not a number", V(nan, 0), V(0, 10), V(10, 0), 0, false},
      {"texture coordinates past the art", V(0, 0, 0, 0), V(0, 10, 0, 2), V(10, 0, 1, 0), 64,
       false},
      {"texture coordinates ignored without a texture", V(0, 0, -5, 0), V(0, 10), V(10, 0), 0,
       true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SdlSoftwareGeometry::IsSafe(r.a, r.b, r.c, SCREEN, r.textureSize), r.safe) << r.what;
}

// A triangle far larger than the screen, over a big texture: cut to the
// screen in safe pieces that cover it exactly once, with texture coordinates
// still a linear function of position.
TEST(SdlSoftwareGeometryTest, CutsAHugeTriangleIntoSafePiecesCoveringTheClip) {
  // u = x / 100000, v = y / 100000 over the whole triangle.
  const SDL_Vertex a = V(-100000, -100000, -1, -1);
  const SDL_Vertex b = V(100000, -100000, 1, -1);
  const SDL_Vertex c = V(0, 100000, 0, 1);
  ASSERT_FALSE(SdlSoftwareGeometry::IsSafe(a, b, c, SCREEN, 4096));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SdlSoftwareGeometry::AppendSafe(a, b, c, SCREEN, 4096, 4096, vertices, indices);
  ASSERT_FALSE(indices.empty());
  ASSERT_EQ(indices.size() % 3, 0u);
  double area = 0;
  for (size_t i = 0; i < indices.size(); i += 3) {
    const SDL_Vertex& p = vertices[static_cast<size_t>(indices[i])];
    const SDL_Vertex& q = vertices[static_cast<size_t>(indices[i + 1])];
    const SDL_Vertex& r = vertices[static_cast<size_t>(indices[i + 2])];
    EXPECT_TRUE(SdlSoftwareGeometry::IsSafe(p, q, r, SCREEN, 4096)) << "piece " << i / 3;
    area += std::fabs(Cross(p, q, r)) / 2;
  }
  EXPECT_NEAR(area, 1920.0 * 1080.0, 1.0);
  for (const SDL_Vertex& v : vertices) {
    EXPECT_GE(v.position.x, 0);
    EXPECT_LE(v.position.x, 1920);
    EXPECT_GE(v.position.y, 0);
    EXPECT_LE(v.position.y, 1080);
    // On a texel centre at most two texels off the true coordinate, what SDL
    // then reads of it is checked below.
    EXPECT_NEAR(v.tex_coord.x, v.position.x / 100000.0f, 2.01f / 4096);
    EXPECT_NEAR(v.tex_coord.y, v.position.y / 100000.0f, 2.01f / 4096);
  }
}

// The texels SDL's filler reads for a triangle's corners: truncated, the
// ones on an axis' largest texel pulled in by one.
std::array<int, 3> SdlTexels(const SDL_Vertex* tri, int size, bool vertical) {
  std::array<int, 3> t{};
  for (size_t k = 0; k < 3; ++k)
    t[k] = static_cast<int>((vertical ? tri[k].tex_coord.y : tri[k].tex_coord.x) *
                            static_cast<float>(size));
  const int high = std::max({t[0], t[1], t[2]}), low = std::min({t[0], t[1], t[2]});
  if (high > low)
    for (int& v : t)
      if (v == high) --v;
  return t;
}

// Pieces read the texel nearest each corner's true coordinate, and never
// outside the texture, even for coordinates past the art.
TEST(SdlSoftwareGeometryTest, PiecesReadTheNearestTexelsInsideTheTexture) {
  struct Row {
    const char* what;
    SDL_Vertex a, b, c;
  };
  const Row rows[] = {
      {"the whole art", V(0, 0, 0, 0), V(0, 1080, 0, 1), V(1920, 0, 1, 0)},
      {"past the art", V(0, 0, -1, 0), V(0, 100, 0, 3), V(100, 0, 2, -2)},
      {"a sliver of texels, zoomed far in", V(-50000, -50000, 0, 0), V(-50000, 50000, 0, 1),
       V(50000, -50000, 1, 0)},
  };
  constexpr int W = 64, H = 32;
  for (const Row& r : rows) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SdlSoftwareGeometry::AppendSafe(r.a, r.b, r.c, SCREEN, W, H, vertices, indices);
    ASSERT_FALSE(indices.empty()) << r.what;
    for (size_t i = 0; i < indices.size(); i += 3) {
      const SDL_Vertex tri[3] = {vertices[static_cast<size_t>(indices[i])],
                                 vertices[static_cast<size_t>(indices[i + 1])],
                                 vertices[static_cast<size_t>(indices[i + 2])]};
      const auto xs = SdlTexels(tri, W, false), ys = SdlTexels(tri, H, true);
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_GE(xs[k], 0) << r.what;
        EXPECT_LT(xs[k], W) << r.what;
        EXPECT_GE(ys[k], 0) << r.what;
        EXPECT_LT(ys[k], H) << r.what;
      }
    }
  }
  // Far in, the screen shows the art's middle texels: SDL must read them, not their neighbours.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const Row& zoomed = rows[2];
  SdlSoftwareGeometry::AppendSafe(zoomed.a, zoomed.b, zoomed.c, SCREEN, W, H, vertices, indices);
  for (size_t i = 0; i < indices.size(); i += 3) {
    const SDL_Vertex tri[3] = {vertices[static_cast<size_t>(indices[i])],
                               vertices[static_cast<size_t>(indices[i + 1])],
                               vertices[static_cast<size_t>(indices[i + 2])]};
    const auto xs = SdlTexels(tri, W, false);
    for (size_t k = 0; k < 3; ++k) {
      const float truth = (tri[k].position.x + 50000) / 100000 * W;
      EXPECT_NEAR(xs[k], truth, 0.51f) << "corner at x " << tri[k].position.x;
    }
  }
}

TEST(SdlSoftwareGeometryTest, LeavesOutWhatIsOutsideTheClipOrNotANumber) {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SdlSoftwareGeometry::AppendSafe(V(-900, -900), V(-500, -900), V(-700, -500), SCREEN, 64, 64,
                                  vertices, indices);
  const float inf = std::numeric_limits<float>::infinity();
  SdlSoftwareGeometry::AppendSafe(V(0, 0), V(inf, 0), V(0, 100), SCREEN, 64, 64, vertices, indices);
  EXPECT_TRUE(indices.empty());
  EXPECT_TRUE(vertices.empty());
}

// Colours blend across the cut like the texture does.
TEST(SdlSoftwareGeometryTest, ClippedCornersTakeTheColourBetween) {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SdlSoftwareGeometry::AppendSafe(
      V(-1000, 500, 0, 0, {0, 0, 0, 255}), V(1000, 400, 0, 0, {200, 0, 0, 255}),
      V(1000, 600, 0, 0, {200, 0, 0, 255}), SCREEN, 0, 0, vertices, indices);
  ASSERT_FALSE(vertices.empty());
  for (const SDL_Vertex& v : vertices) {
    EXPECT_GE(v.position.x, 0);
    EXPECT_NEAR(v.color.r, 100 + v.position.x / 10, 1.5) << "at x " << v.position.x;
  }
}

SdlSoftwareGeometry::RectCopy Copy(const SDL_Vertex (&quad)[4], int w, int h, bool& isRect,
                                   SdlSoftwareGeometry::Box target = SCREEN) {
  SdlSoftwareGeometry::RectCopy copy;
  isRect = SdlSoftwareGeometry::AsRectCopy(quad, w, h, target, copy);
  return copy;
}

// Corners as the draw list gives them: bottom-left, top-left, top-right,
// bottom-right (y down on the target, v down from the art's top).
TEST(SdlSoftwareGeometryTest, ReadsAnUprightQuadAsACopyOfTheWholeTexture) {
  const SDL_Vertex quad[4] = {V(0, 1080, 0, 1), V(0, 0, 0, 0), V(1920, 0, 1, 0),
                              V(1920, 1080, 1, 1)};
  bool isRect = false;
  const auto copy = Copy(quad, 640, 360, isRect);
  ASSERT_TRUE(isRect);
  EXPECT_TRUE(copy.visible);
  EXPECT_EQ(copy.flip, SDL_FLIP_NONE);
  EXPECT_EQ(copy.src.x, 0);
  EXPECT_EQ(copy.src.y, 0);
  EXPECT_EQ(copy.src.w, 640);
  EXPECT_EQ(copy.src.h, 360);
  EXPECT_FLOAT_EQ(copy.dst.x, 0);
  EXPECT_FLOAT_EQ(copy.dst.y, 0);
  EXPECT_FLOAT_EQ(copy.dst.w, 1920);
  EXPECT_FLOAT_EQ(copy.dst.h, 1080);
}

TEST(SdlSoftwareGeometryTest, MirroredTextureCoordinatesBecomeFlips) {
  const SDL_Vertex quad[4] = {V(10, 110, 1, 0), V(10, 10, 1, 1), V(110, 10, 0, 1),
                              V(110, 110, 0, 0)};
  bool isRect = false;
  const auto copy = Copy(quad, 50, 50, isRect);
  ASSERT_TRUE(isRect);
  EXPECT_EQ(copy.flip, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  EXPECT_EQ(copy.src.w, 50);
  EXPECT_EQ(copy.src.h, 50);
}

TEST(SdlSoftwareGeometryTest, RefusesQuadsThatAreNotUprightRectanglesInOneColour) {
  struct Row {
    const char* what;
    SDL_Vertex quad[4];
  };
  const Row rows[] = {
      {"rotated", {V(50, 0, 0, 1), V(0, 50, 0, 0), V(50, 100, 1, 0), V(100, 50, 1, 1)}},
      {"texture turned a quarter",
       {V(0, 100, 0, 0), V(0, 0, 1, 0), V(100, 0, 1, 1), V(100, 100, 0, 1)}},
      {"shaded", {V(0, 100, 0, 1, {0, 0, 0, 255}), V(0, 0), V(100, 0, 1, 0), V(100, 100, 1, 1)}},
      {"flat", {V(0, 10, 0, 1), V(0, 10, 0, 0), V(100, 10, 1, 0), V(100, 10, 1, 1)}},
  };
  for (const Row& r : rows) {
    SdlSoftwareGeometry::RectCopy copy;
    EXPECT_FALSE(SdlSoftwareGeometry::AsRectCopy(r.quad, 64, 64, SCREEN, copy)) << r.what;
  }
}

// Art scaled up fifty times: the copy keeps to the screen (SDL would scale
// the whole thing through a scratch surface otherwise) and shows the texels
// around the art's centre.
TEST(SdlSoftwareGeometryTest, ClipsAHugeCopyToTheTarget) {
  const float half = 48000, cx = 960, cy = 540;
  const SDL_Vertex quad[4] = {V(cx - half, cy + half, 0, 1), V(cx - half, cy - half, 0, 0),
                              V(cx + half, cy - half, 1, 0), V(cx + half, cy + half, 1, 1)};
  bool isRect = false;
  const auto copy = Copy(quad, 64, 64, isRect);
  ASSERT_TRUE(isRect);
  ASSERT_TRUE(copy.visible);
  EXPECT_GE(copy.dst.x, -SdlSoftwareGeometry::MAX_COPY_OVERSHOOT);
  EXPECT_LE(copy.dst.x + copy.dst.w, 1920 + SdlSoftwareGeometry::MAX_COPY_OVERSHOOT);
  EXPECT_GE(copy.dst.y, -SdlSoftwareGeometry::MAX_COPY_OVERSHOOT);
  EXPECT_LE(copy.dst.y + copy.dst.h, 1080 + SdlSoftwareGeometry::MAX_COPY_OVERSHOOT);
  EXPECT_LE(copy.src.x, 31);
  EXPECT_GE(copy.src.x + copy.src.w, 33);
  EXPECT_LE(copy.src.w, 3);
}

// A little larger than the screen: clipped ends round out to whole texels, so
// each texel keeps its size on screen.
TEST(SdlSoftwareGeometryTest, ClippedEndsKeepWholeTexels) {
  // 100 texels over 1000 pixels from x = -55: texel 5 starts at x = -5.
  const SDL_Vertex quad[4] = {V(-55, 100, 0, 1), V(-55, 0, 0, 0), V(945, 0, 1, 0),
                              V(945, 100, 1, 1)};
  bool isRect = false;
  const auto copy = Copy(quad, 100, 10, isRect);
  ASSERT_TRUE(isRect);
  ASSERT_TRUE(copy.visible);
  EXPECT_EQ(copy.src.x, 5);
  EXPECT_EQ(copy.src.w, 95);
  EXPECT_FLOAT_EQ(copy.dst.x, -5);
  EXPECT_FLOAT_EQ(copy.dst.w, 950);
}

// Neighbouring pieces of a sliced image meet on a whole pixel, neither
// overlapping nor leaving a gap, even where their texture edge is between texels.
TEST(SdlSoftwareGeometryTest, SlicesMeetWithoutGapOrOverlap) {
  const float edge = 33.4f;
  const float uEdge = 0.27f;
  const SDL_Vertex left[4] = {V(0, 50, 0, 1), V(0, 0, 0, 0), V(edge, 0, uEdge, 0),
                              V(edge, 50, uEdge, 1)};
  const SDL_Vertex right[4] = {V(edge, 50, uEdge, 1), V(edge, 0, uEdge, 0), V(500, 0, 1, 0),
                               V(500, 50, 1, 1)};
  bool a = false, b = false;
  const auto l = Copy(left, 120, 120, a);
  const auto r = Copy(right, 120, 120, b);
  ASSERT_TRUE(a && b);
  EXPECT_FLOAT_EQ(l.dst.x + l.dst.w, r.dst.x);
  EXPECT_EQ(l.src.x + l.src.w, r.src.x);
}

TEST(SdlSoftwareGeometryTest, AnUntexturedQuadIsAFilledRectangleOnTheTarget) {
  const SDL_Vertex quad[4] = {V(-100, 2000), V(-100, 500.4f), V(800.6f, 500.4f), V(800.6f, 2000)};
  bool isRect = false;
  const auto copy = Copy(quad, 0, 0, isRect);
  ASSERT_TRUE(isRect);
  ASSERT_TRUE(copy.visible);
  EXPECT_FLOAT_EQ(copy.dst.x, 0);
  EXPECT_FLOAT_EQ(copy.dst.y, 500);
  EXPECT_FLOAT_EQ(copy.dst.w, 801);
  EXPECT_FLOAT_EQ(copy.dst.h, 580);
  const SDL_Vertex away[4] = {V(3000, 200), V(3000, 100), V(3100, 100), V(3100, 200)};
  const auto gone = Copy(away, 0, 0, isRect);
  EXPECT_TRUE(isRect);
  EXPECT_FALSE(gone.visible);
}

// A quad of the whole texture turned by `degrees` on screen (clockwise, y
// down) about (cx, cy), w by h, its corners as the draw list gives them.
struct TurnedQuad {
  SDL_Vertex corners[4];
};
TurnedQuad Turned(float cx, float cy, float w, float h, double degrees, bool mirrored = false,
                  SDL_Color colour = WHITE) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  auto at = [&](double x, double y, float u, float v) {
    return V(static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c),
             mirrored ? 1 - u : u, v, colour);
  };
  const double hw = w / 2.0, hh = h / 2.0;
  return {{at(-hw, hh, 0, 1), at(-hw, -hh, 0, 0), at(hw, -hh, 1, 0), at(hw, hh, 1, 1)}};
}

TEST(SdlSoftwareGeometryTest, ReadsAWholeTurnedPictureAsOneTurnedCopy) {
  struct Row {
    const char* what;
    double degrees;
    bool mirrored;
    SDL_RendererFlip flip;
  };
  const Row rows[] = {
      {"a sixth of a turn", 60, false, SDL_FLIP_NONE},
      {"the other way", -130, false, SDL_FLIP_NONE},
      {"a half turn", 180, false, SDL_FLIP_NONE},
      {"mirrored and turned", 30, true, SDL_FLIP_HORIZONTAL},
      {"upright", 0, false, SDL_FLIP_NONE},
  };
  for (const Row& r : rows) {
    const TurnedQuad q = Turned(400, 300, 100, 60, r.degrees, r.mirrored, {200, 100, 50, 128});
    SdlSoftwareGeometry::RotatedCopy copy;
    ASSERT_TRUE(SdlSoftwareGeometry::AsRotatedCopy(q.corners, SCREEN, copy)) << r.what;
    EXPECT_TRUE(copy.visible) << r.what;
    EXPECT_EQ(copy.flip, r.flip) << r.what;
    // The same turn, whichever way round it is named.
    EXPECT_NEAR(std::remainder(copy.angle - r.degrees, 360.0), 0.0, 1e-3)
        << r.what << ": " << copy.angle;
    EXPECT_FLOAT_EQ(copy.dst.w, 100) << r.what;
    EXPECT_FLOAT_EQ(copy.dst.h, 60) << r.what;
    EXPECT_NEAR(copy.dst.x + copy.dst.w / 2, 400, 1e-3) << r.what;
    EXPECT_NEAR(copy.dst.y + copy.dst.h / 2, 300, 1e-3) << r.what;
    EXPECT_EQ(copy.color.r, 200) << r.what;
    EXPECT_EQ(copy.color.a, 128) << r.what;
  }
}

TEST(SdlSoftwareGeometryTest, LeavesToTheTrianglesWhatIsNotAWholeTurnedPictureOnScreen) {
  struct Row {
    const char* what;
    TurnedQuad quad;
  };
  std::vector<Row> rows = {
      {"reaching past the screen", Turned(10, 300, 200, 200, 45)},
      {"zoomed far past the screen", Turned(960, 540, 8000, 8000, 20)},
      {"shaded", Turned(400, 300, 100, 60, 30)},
      {"part of its texture", Turned(400, 300, 100, 60, 30)},
      {"sheared", Turned(400, 300, 100, 60, 30)},
      {"thinner than a pixel", Turned(400, 300, 100, 0.5f, 30)},
  };
  rows[2].quad.corners[1].color = {0, 0, 0, 255};
  rows[3].quad.corners[2].tex_coord.x = 0.5f;
  rows[4].quad.corners[2].position.x += 12;
  for (const Row& r : rows) {
    SdlSoftwareGeometry::RotatedCopy copy;
    EXPECT_FALSE(SdlSoftwareGeometry::AsRotatedCopy(r.quad.corners, SCREEN, copy)) << r.what;
  }
  // Wholly off screen: nothing to draw, and nothing left over either.
  SdlSoftwareGeometry::RotatedCopy copy;
  ASSERT_TRUE(
      SdlSoftwareGeometry::AsRotatedCopy(Turned(-500, 300, 100, 60, 30).corners, SCREEN, copy));
  EXPECT_FALSE(copy.visible);
}

}  // namespace
