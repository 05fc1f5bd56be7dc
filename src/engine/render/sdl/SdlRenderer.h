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

/// Draws the draw list through SDL_Renderer (GPU where available, SDL's
/// software renderer on the offscreen driver). Vector art is rasterized at
/// the size it is drawn at, rounded up to a size step so animations reuse
/// rasters, and cached until the screen size changes; text is drawn from
/// per-size glyph atlases. On the software renderer, upright rectangles are
/// drawn as texture copies, whole pictures turned on screen as turned copies,
/// and other triangles are clipped and cut to what its filler handles (see
/// SdlSoftwareGeometry).
class SdlRenderer final : public RenderBackend {
 public:
  /// Creates the renderer for `window`; none (logged) when SDL cannot.
  static std::unique_ptr<SdlRenderer> Create(SdlWindow& window, bool vsync);
  ~SdlRenderer() override;

  void Draw(const DrawList& list, Color background) override;
  bool Screenshot(const DrawList& list, Color background, const std::string& path) override;
  const char* name() const override { return "sdl"; }

  SDL_Renderer* handle() const { return _renderer; }
  /// Rasterizations of vector art since start (for benchmarks).
  uint64_t rasterizations() const { return _rasterizations; }

 private:
  struct Impl;
  explicit SdlRenderer(SDL_Renderer* renderer);
  void Render(const DrawList& list, Color background);

  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<Impl> _impl;
  uint64_t _rasterizations = 0;
};

}  // namespace engine
