#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Content files through SDL's file streams (SDL_RWops). On a desktop they are plain files; on
/// Android a relative path is looked up in the APK's assets first, so one read path serves both.
/// Needs no SDL initialisation on the desktop. Any thread.
class SdlFileStream {
 public:
  /// The whole stream as bytes; none, with the reason in `error`, when it cannot be opened, is not
  /// a readable file (a directory), is larger than `maxBytes`, or fails part way.
  static std::optional<std::string> ReadAll(const std::string& path, std::uintmax_t maxBytes,
                                            std::string& error);

  /// Whether `path` opens as a readable file (an empty file counts; a directory does not).
  static bool IsReadable(const std::string& path);

  /// Frees what SDL keeps for the calling thread (its error text). A thread that SDL did not make
  /// and that read through these streams calls it as it ends.
  static void ReleaseThread();
};

}  // namespace engine
