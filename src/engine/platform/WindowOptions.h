#pragma once

#include <string>

namespace engine {

/// How the desktop window is opened.
struct WindowOptions {
  std::string title = "Grimsew";
  /// Window size in window coordinates (the drawable may be larger on HiDPI).
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool highDpi = true;
  /// Never shown (screenshots, benchmarks).
  bool hidden = false;
  /// Use SDL's offscreen video driver, for machines without a display.
  bool offscreen = false;
};

}  // namespace engine
