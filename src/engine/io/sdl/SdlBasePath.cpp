/*
 * Copies SDL's base path into a filesystem path, then frees the string SDL allocated.
 */
#include "engine/io/sdl/SdlBasePath.h"

#include <SDL.h>

namespace engine {

std::optional<std::filesystem::path> SdlBasePath::Get() {
  char* path = SDL_GetBasePath();
  if (path == nullptr) return std::nullopt;
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

}  // namespace engine
