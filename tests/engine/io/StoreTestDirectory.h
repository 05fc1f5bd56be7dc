#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

/// A fresh, empty directory under the system's temporary directory, removed with its contents
/// when the object goes.
class StoreTestDirectory {
 public:
  StoreTestDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grimsew-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~StoreTestDirectory() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  StoreTestDirectory(const StoreTestDirectory&) = delete;
  StoreTestDirectory& operator=(const StoreTestDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace testing_support
