#pragma once

#include "engine/services/IScreenSaver.h"

namespace engine::services {

/// The screen saver through SDL. The wish is also left as SDL's hint, so it
/// holds for a video subsystem that starts later.
class SdlScreenSaver final : public IScreenSaver {
 public:
  bool SetAllowed(bool allowed) override;
};

}  // namespace engine::services
