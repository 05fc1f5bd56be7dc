#pragma once

#include "engine/services/IUrlOpener.h"

namespace engine::services {

/// The system browser through SDL_OpenURL (SDL 2.0.14 or later), which
/// starts the platform's handler directly, never through a shell.
class SdlUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine::services
