#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reads content files for loaders through SDL's file streams, so the same code reads loose files
/// on a desktop and the assets packed in an Android APK (a path relative to the assets root is
/// looked up there). Safe to call from any thread.
class AssetFile {
 public:
  /// Content files larger than this are refused rather than read into memory.
  static constexpr std::uintmax_t MAX_BYTES = 64u * 1024u * 1024u;

  /// The whole file as bytes; none, with the reason in `error`, when it is
  /// missing, not a regular file, unreadable or larger than `maxBytes`.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                         std::uintmax_t maxBytes = MAX_BYTES);

  /// Whether `file` opens as a readable content file (a directory does not).
  static bool Exists(const std::filesystem::path& file);
};

}  // namespace engine
