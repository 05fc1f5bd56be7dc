#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"

namespace engine {

/// The headless platform: no window and no events. The screen keeps the
/// size it is given (1920 by 1080 unless told otherwise). Tests raise the
/// lifecycle events through the public `Event`s directly.
class NullPlatform final : public Platform {
 public:
  explicit NullPlatform(int width = Screen::DESIGN_WIDTH, int height = Screen::DESIGN_HEIGHT);

  bool hasWindow() const override { return false; }
  bool fullscreen() const override { return _fullscreen; }
  void SetFullscreen(bool value) override;

  /// Changes the emulated screen and raises `resized`.
  void Resize(int width, int height);

 private:
  bool _fullscreen = false;
};

}  // namespace engine
