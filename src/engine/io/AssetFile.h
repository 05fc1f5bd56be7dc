#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reads content files for loaders. Safe to call from any thread.
class AssetFile {
 public:
  /// Content files larger than this are refused rather than read into memory.
  static constexpr std::uintmax_t MAX_BYTES = 64u * 1024u * 1024u;

  /// The whole file as bytes; none, with the reason in `error`, when it is
  /// missing, not a regular file, unreadable or larger than `maxBytes`.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                         std::uintmax_t maxBytes = MAX_BYTES);
};

}  // namespace engine
