/*
 * Reads whole files through SDL's file layer, which also reaches assets packed inside an Android
 * package, and takes file names apart.
 */
#include "engine/render/sdl/SdlFileBytes.h"

#include <SDL.h>

#include <filesystem>

namespace engine::detail {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  const Sint64 size = SDL_RWsize(rw);
  // A negative size means SDL cannot tell it; above 1 GiB the file is refused before memory is
  // allocated.
  if (size < 0 || size > (Sint64{1} << 30)) {
    SDL_RWclose(rw);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t got = 0;
  while (got < bytes.size()) {
    // A read may return less than asked, so it repeats until the buffer is full; a file that ends
    // early counts as a failure.
    const size_t n = SDL_RWread(rw, bytes.data() + got, 1, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  SDL_RWclose(rw);
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

std::string FileStem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace engine::detail
