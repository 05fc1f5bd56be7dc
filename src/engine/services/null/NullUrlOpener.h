#pragma once

#include "engine/services/IUrlOpener.h"

namespace engine::services {

/// No browser in this run (headless): nothing is opened and the request
/// fails.
class NullUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine::services
