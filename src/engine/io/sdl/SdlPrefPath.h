#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The platform's per-user data directory, through SDL_GetPrefPath. SDL creates the directory.
class SdlPrefPath {
 public:
  /// The directory for `organization`/`application`, or none (with SDL's reason logged) when the
  /// platform has none. Does not need SDL to be initialised. Any thread.
  static std::optional<std::filesystem::path> Get(const std::string& organization,
                                                  const std::string& application);
};

}  // namespace engine
