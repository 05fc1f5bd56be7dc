#pragma once

#include <string>

namespace engine::services {

/// Hands an already checked web address to the platform's browser. Main
/// thread only.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  /// Whether the platform accepted the address; a failure's reason is logged
  /// by the opener.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine::services
