#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The drawable surface the frame is rendered to, in physical pixels (on a
/// HiDPI display this is the drawable size, not the window size). Screen
/// coordinates everywhere in the engine are these pixels with the origin at
/// the bottom-left corner and y up. The platform keeps the values current;
/// tests set them with `SetSize`. Main thread only.
class Screen {
 public:
  static constexpr int DESIGN_WIDTH = 1920;
  static constexpr int DESIGN_HEIGHT = 1080;

  static int width() { return _width; }
  static int height() { return _height; }
  /// Width over height; 16:9 when the size is degenerate.
  static float aspect() {
    return _width > 0 && _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height)
                                     : 16.0f / 9.0f;
  }
  /// Drawable pixels per window coordinate (2 on a typical HiDPI display).
  static float pixelRatio() { return _pixelRatio; }
  static bool fullScreen() { return _fullScreen; }
  /// Landscape when the screen is at least as wide as it is tall.
  static ScreenOrientation orientation() {
    return _width >= _height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  /// Bumped whenever the size changes, so caches can tell a resize cheaply.
  static unsigned generation() { return _generation; }

  /// Set by the platform (and by tests to emulate other screens). Sizes
  /// below 1 are clamped to 1.
  static void SetSize(int width, int height);
  static void SetPixelRatio(float ratio) { _pixelRatio = ratio > 0 ? ratio : 1.0f; }
  static void SetFullScreenFlag(bool value) { _fullScreen = value; }

 private:
  static inline int _width = DESIGN_WIDTH;
  static inline int _height = DESIGN_HEIGHT;
  static inline float _pixelRatio = 1.0f;
  static inline bool _fullScreen = false;
  static inline unsigned _generation = 1;
};

}  // namespace engine
