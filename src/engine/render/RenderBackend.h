#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class DrawList;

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
};

}  // namespace engine
