#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Small files named from outside (a settings file, an input script). A pipe or a device would
/// hang the reader or never end, and a huge file would be read whole into memory, so only
/// regular files up to a size are taken.
class RegularFile {
 public:
  /// Why `path` cannot be read as a regular file of at most `maxBytes` ("is not a regular file",
  /// "is larger than ... bytes", "does not exist"); empty when it can. Looks without opening.
  static std::string Check(const std::filesystem::path& path, std::uintmax_t maxBytes);

  /// The whole file; none, with the reason in `error`, when `Check` would refuse it or reading
  /// fails. A file that grows past `maxBytes` while it is read is refused too.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                         std::string& error);
};

}  // namespace engine
