/*
 * Asks SDL for a per-user directory and hands it back as an owned path.
 */
#include "engine/io/sdl/SdlPrefPath.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

std::optional<std::filesystem::path> SdlPrefPath::Get(const std::string& organization,
                                                      const std::string& application) {
  char* path = SDL_GetPrefPath(organization.c_str(), application.c_str());
  if (path == nullptr) {
    // SDL_GetError is read before another SDL call can replace its text.
    Log::Error("store: no user data directory for {}/{}: {}", organization, application,
               SDL_GetError());
    return std::nullopt;
  }
  std::filesystem::path result(path);
  // The caller owns SDL's string.
  SDL_free(path);
  return result;
}

}  // namespace engine
