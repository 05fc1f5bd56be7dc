#pragma once

namespace engine::services {

/// A service that needs the frame loop: local stand-ins count real time and
/// deliver their main-thread completions here. The service hub polls every
/// installed service that implements this, once per frame, in the frame's
/// completion step.
class IPolledService {
 public:
  virtual ~IPolledService() = default;
  /// `realSeconds` of real (unscaled) time passed since the last poll.
  /// Main thread only.
  virtual void Poll(double realSeconds) = 0;
};

}  // namespace engine::services
