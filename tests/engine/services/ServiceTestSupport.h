#pragma once

#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace services_test {

/// Every test starts from the settings' defaults and leaves none of its own behind.
class SettingsScope {
 public:
  SettingsScope() { engine::Settings::Get().ResetOverrides(); }
  ~SettingsScope() { engine::Settings::Get().ResetOverrides(); }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

  void Set(const std::string& key, const std::string& value) {
    engine::Settings::Get().Set(key, value);
  }
};

/// A fresh directory under the system's temporary directory, removed afterwards.
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grimsew-services-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~TempDirectory() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace services_test
