#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

/// Keeps geometry inside what SDL's software renderer (SDL 2.26) can
/// rasterize. Its triangle filler works in 32-bit fixed point: the doubled
/// area of a triangle in half pixels times the largest texel coordinate
/// must fit in an int, so a textured triangle wider than a few hundred
/// pixels on screen reads texels far outside its texture (a crash, or a
/// half drawn from the wrong place, split along the quad's diagonal), and
/// triangles reaching far off screen overflow even untextured. Its own
/// rectangle shortcut never sees our quads (it wants the diagonal from top
/// left to bottom right), so rectangles go through SDL_RenderCopy here and
/// everything else is clipped to the target and cut into small pieces.
/// Stateless; any thread.
class SdlSoftwareGeometry {
 public:
  /// An area in output pixels (y down).
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  /// One rectangle drawn as a texture copy or a filled rectangle.
  struct RectCopy {
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    /// False when nothing of the rectangle is on the target.
    bool visible = false;
  };

  /// One whole texture drawn turned about its centre (SDL_RenderCopyEx).
  struct RotatedCopy {
    /// The rectangle before turning, centred where the quad's centre is.
    SDL_FRect dst{};
    /// Degrees clockwise on the target (y down), as SDL turns.
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    /// False when nothing of the quad is on the target.
    bool visible = false;
  };

  /// The most a clipped copy may reach past the target on a side, in
  /// pixels, so that its source stays on whole texels; SDL scales such a
  /// copy through a scratch surface of its full size.
  static constexpr float MAX_COPY_OVERSHOOT = 64.0f;

  /// Whether SDL's filler draws this triangle correctly as it is: finite,
  /// near the target, with texture coordinates in 0..1 when textured, and
  /// small enough for a texture whose larger side is `textureSize` texels
  /// (0 without a texture).
  static bool IsSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                     const Box& target, int textureSize);

  /// Appends the part of the triangle inside `clip` as triangles that are
  /// safe, cut along a fixed grid so neighbours share their edges. Texture
  /// coordinates are held to the art and set on texel centres such that SDL
  /// samples the texel nearest each corner (a texture of `textureWidth` by
  /// `textureHeight`, 0 by 0 without one). Nothing for a triangle with a
  /// non-finite corner.
  static void AppendSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                         const Box& clip, int textureWidth, int textureHeight,
                         std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

  /// Reads a quad (corners in any order) as an upright rectangle in one
  /// colour whose texture runs along its sides, clipped to `target`; false
  /// when it is not one (rotated, sheared, shaded or degenerate).
  /// `textureWidth` and `textureHeight` are 0 for an untextured quad.
  static bool AsRectCopy(const SDL_Vertex quad[4], int textureWidth, int textureHeight,
                         const Box& target, RectCopy& out);

  /// Reads a quad (corners in any order) as a turned rectangle in one
  /// colour showing its whole texture once, possibly mirrored; false when it
  /// is not one (sheared, shaded, part of a texture, degenerate), or when it
  /// reaches past `target` (SDL turns the whole picture before clipping, so
  /// a zoomed-in one is left to the triangle path, which clips first).
  static bool AsRotatedCopy(const SDL_Vertex quad[4], const Box& target, RotatedCopy& out);
};

}  // namespace engine
