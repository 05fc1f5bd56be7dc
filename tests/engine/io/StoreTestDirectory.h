#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

/// A fresh, empty directory under the system's temporary directory, removed with its contents
/// when the object goes.
class StoreTestDirectory : public TempDir {
 public:
  StoreTestDirectory() : TempDir("store") {}
};

}  // namespace testing_support
