/*
 * Makes a uniquely named folder when a TempDir is built and deletes the whole tree on destruction,
 * unless GRIMSEW_KEEP_TEST_DATA is set.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace testing_support {

TempDir::TempDir(std::string_view name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("grimsew-" + std::string(name) + "-XXXXXX"))
          .string();
  // mkdtemp replaces the X's inside pattern itself, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  if (std::getenv("GRIMSEW_KEEP_TEST_DATA")) return;
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_support
