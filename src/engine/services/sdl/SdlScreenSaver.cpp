#include "engine/services/sdl/SdlScreenSaver.h"

#include <SDL.h>

namespace engine::services {

bool SdlScreenSaver::SetAllowed(bool allowed) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowed ? "1" : "0");
  // Before the video subsystem exists SDL ignores these calls; the hint covers that case.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
  return SDL_IsScreenSaverEnabled() == (allowed ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine::services
