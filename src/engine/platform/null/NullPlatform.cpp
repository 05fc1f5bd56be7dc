/*
 * Emulates a screen without a window by writing straight to the shared `Screen` state.
 */
#include "engine/platform/null/NullPlatform.h"

namespace engine {

NullPlatform::NullPlatform(int width, int height) {
  Screen::SetSize(width, height);
  Screen::SetPixelRatio(1.0f);
  Screen::SetFullScreenFlag(false);
}

void NullPlatform::SetFullscreen(bool value) {
  _fullscreen = value;
  Screen::SetFullScreenFlag(value);
}

void NullPlatform::Resize(int width, int height) {
  const unsigned before = Screen::generation();
  Screen::SetSize(width, height);
  // The generation moves only on a real change, so resizing to the same size raises nothing.
  if (Screen::generation() != before) resized.Invoke(Screen::width(), Screen::height());
}

}  // namespace engine
