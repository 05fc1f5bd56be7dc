#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

/// A fresh folder of its own under the temporary directory
/// ("grimsew-NAME-XXXXXX"), removed with everything in it when this goes.
/// GRIMSEW_KEEP_TEST_DATA keeps it for a look (or a launch of the game on it
/// with --data-dir).
class TempDir {
 public:
  explicit TempDir(std::string_view name);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  operator const std::filesystem::path&() const {
    return _path;
  }  // NOLINT(google-explicit-constructor)
  std::filesystem::path operator/(const std::filesystem::path& child) const {
    return _path / child;
  }
  std::string string() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

}  // namespace testing_support
