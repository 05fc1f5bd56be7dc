/*
 * Passes a URL to SDL_OpenURL and turns its zero-on-success result into a bool; builds with an
 * older SDL only log a warning and return false.
 */
#include "engine/services/sdl/SdlUrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine::services {

bool SdlUrlOpener::Open(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("The system browser could not be opened: {}", SDL_GetError());
  return false;
#else
  (void)url;
  Log::Warning("Opening the system browser needs SDL 2.0.14 or later");
  return false;
#endif
}

}  // namespace engine::services
