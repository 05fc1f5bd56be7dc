#pragma once

#include "engine/core/Engine.h"

namespace engine::services {

/// Drives the platform services from the frame loop: every frame, in the
/// completion step, the hub's services are polled with the frame's real
/// time, so their main-thread completions arrive there. At engine shutdown
/// the hub's services are shut down.
class ServicesSystem final : public System {
 public:
  void OnPoll() override;
  void OnShutdown() override;
};

}  // namespace engine::services
