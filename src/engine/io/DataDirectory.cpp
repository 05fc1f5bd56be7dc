/*
 * Picks the save directory and reports failure as an empty optional: a given override is created
 * with its missing parents and returned, while an empty one leaves the choice to SDL.
 */
#include "engine/io/DataDirectory.h"

#include "engine/core/Log.h"
#include "engine/io/sdl/SdlPrefPath.h"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> DataDirectory::Resolve(
    const std::filesystem::path& overrideDirectory) {
  if (overrideDirectory.empty()) return SdlPrefPath::Get(ORGANIZATION, APPLICATION);
  std::error_code ec;
  std::filesystem::create_directories(overrideDirectory, ec);
  if (ec) {
    Log::Error("store: cannot create the data directory {}: {}", overrideDirectory.string(),
               ec.message());
    return std::nullopt;
  }
  return overrideDirectory;
}

}  // namespace engine
