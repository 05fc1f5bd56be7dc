/*
 * Finds the current engine's platform and supplies the default window-to-screen conversion.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/Screen.h"

namespace engine {

Platform* Platform::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<Platform>() : nullptr;
}

Vec2 Platform::WindowToScreenPoint(Vec2 windowPoint) const {
  const float r = Screen::pixelRatio();
  // With ratio 2 and height 1440, (100, 50) becomes (200, 1340).
  return {windowPoint.x * r, static_cast<float>(Screen::height()) - windowPoint.y * r};
}

}  // namespace engine
