#pragma once

namespace engine::services {

/// The platform's screen saver and display sleep. Main thread only.
class IScreenSaver {
 public:
  virtual ~IScreenSaver() = default;
  /// false keeps the screen awake; true lets it sleep again. Returns whether
  /// the platform took the wish (it may only apply once a window exists).
  virtual bool SetAllowed(bool allowed) = 0;
};

}  // namespace engine::services
