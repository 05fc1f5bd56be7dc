/*
 * Stores the screen size and counts its real changes.
 */
#include "engine/platform/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
  width = width < 1 ? 1 : width;
  height = height < 1 ? 1 : height;
  // Compared after clamping, so repeating (0, 0) counts once.
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  ++_generation;
}

}  // namespace engine
