#pragma once

#include "engine/core/Settings.h"
#include "support/TempDir.h"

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
class TempDirectory : public testing_support::TempDir {
 public:
  TempDirectory() : TempDir("services") {}
};

}  // namespace services_test
