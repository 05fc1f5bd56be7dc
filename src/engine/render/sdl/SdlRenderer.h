#pragma once

#include "engine/render/RenderBackend.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SdlWindow;
class Sprite;
class Font;

/// How the SDL renderer keeps its textures.
struct SdlRendererOptions {
  /// Bytes of textures kept at most; 0 for one that grows with the output
  /// (SdlRenderer::AutomaticBudget).
  size_t textureBudget = 0;
  /// The largest texture side made; 0 (or anything above the renderer's
  /// reported limit) for that limit.
  int maxTextureSize = 0;
  /// Rasterize on worker threads (the default); off, every raster is made
  /// in the frame that needs it.
  bool rasterWorkers = true;
};

/// Draws the draw list through SDL_Renderer (GPU where available, SDL's
/// software renderer on the offscreen driver). Vector art is rasterized at
/// the size it is drawn at, rounded up to a size step so animations reuse
/// rasters, but never beyond what the screen can show of it nor beyond the
/// largest texture; text is drawn from glyph atlases.
///
/// Every texture's bytes are counted and kept under a budget: the least
/// recently drawn rasters and atlas pages go first, and a sprite's rasters
/// go as soon as the sprite is freed. A dropped raster is made again when
/// next drawn.
///
/// Rasterizing runs on worker threads. A sprite is rasterized ahead of need
/// when it is loaded (at the size art is drawn at on this screen); a frame
/// that wants a size not made yet draws the nearest size the sprite already
/// has and asks for the new one, so a zoom or a slide never waits. Only a
/// sprite with no raster at all is waited for, and every raster of a
/// screenshot.
///
/// On the software renderer, upright rectangles are drawn as texture
/// copies, whole pictures turned on screen as turned copies, and other
/// triangles are clipped and cut to what its filler handles (see
/// SdlSoftwareGeometry).
class SdlRenderer final : public RenderBackend {
 public:
  /// Creates the renderer for `window`; none (logged) when SDL cannot.
  static std::unique_ptr<SdlRenderer> Create(SdlWindow& window, bool vsync,
                                             const SdlRendererOptions& options = {});
  ~SdlRenderer() override;

  /// The budget for an output of `width` by `height` pixels: 96 MiB at a
  /// phone's 2340x1080, in proportion to the pixels, from 48 to 160 MiB.
  static size_t AutomaticBudget(int width, int height);

  void Draw(const DrawList& list, Color background) override;
  bool Screenshot(const DrawList& list, Color background, const std::string& path) override;
  const char* name() const override { return "sdl"; }
  bool hasDevice() const override { return true; }
  TextureFigures textures() const override;

  SDL_Renderer* handle() const { return _renderer; }
  /// Rasterizations of vector art since start (for benchmarks).
  uint64_t rasterizations() const;
  /// The largest texture side this renderer makes.
  int maxTextureSize() const;
  /// Sizes of every texture held now, widest first (tests).
  std::vector<SDL_Point> textureSizes() const;
  /// Waits for rasterizations asked for so far and uploads them, as the
  /// next frame would (tests, benchmarks).
  void FinishRasterizing();

 private:
  struct Impl;
  SdlRenderer(SDL_Renderer* renderer, const SdlRendererOptions& options);
  void Render(const DrawList& list, Color background);
  void Present();

  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<Impl> _impl;
  /// glFinish, on the offscreen video driver's GL renderers only.
  void (*_finish)() = nullptr;
};

}  // namespace engine
