#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class DrawList;

/// What a backend's textures hold (all zero for one without textures).
struct TextureFigures {
  /// Bytes of every texture held now (rasters, glyph atlases), and at most.
  size_t bytes = 0;
  size_t peakBytes = 0;
  /// What the held textures are kept under.
  size_t budgetBytes = 0;
  /// Vector art rasterized so far.
  uint64_t rasterizations = 0;
  /// Rasters dropped to keep under the budget.
  uint64_t evictions = 0;
};

/// What draws a finished draw list: the SDL renderer or the null one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws one frame: clears to `background`, draws `list`, presents.
  virtual void Draw(const DrawList& list, Color background) = 0;
  /// Draws `list` and writes the picture to a PNG file; false (with the
  /// reason logged) when this backend cannot.
  virtual bool Screenshot(const DrawList& list, Color background, const std::string& path) = 0;
  /// The backend's name for logs ("sdl", "null").
  virtual const char* name() const = 0;
  /// Whether frames reach a window.
  virtual bool hasDevice() const = 0;
  virtual TextureFigures textures() const { return {}; }
};

}  // namespace engine
