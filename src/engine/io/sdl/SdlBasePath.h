#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// The directory the running program was started from, through SDL_GetBasePath.
class SdlBasePath {
 public:
  /// The program's directory, or none where the platform has no such place (Android, whose
  /// content is in the APK). Does not need SDL to be initialised. Any thread.
  static std::optional<std::filesystem::path> Get();
};

}  // namespace engine
