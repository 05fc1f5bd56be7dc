#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Chooses the directory that holds the player's saved data.
class DataDirectory {
 public:
  static constexpr const char* ORGANIZATION = "Velmo";
  static constexpr const char* APPLICATION = "Grimsew";

  /// `overrideDirectory` when it is not empty (the `--data-dir` option; created when missing),
  /// else the platform's per-user data directory for ORGANIZATION/APPLICATION. None, with an
  /// error logged, when neither can be had.
  static std::optional<std::filesystem::path> Resolve(
      const std::filesystem::path& overrideDirectory);
};

}  // namespace engine
