#pragma once

namespace engine {

/// What feeds the input system's queue: SDL's devices, or nothing (the null
/// backend; tests and scripted players inject events through `NullInput`).
/// Owned by the input system. Main thread only.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// The backend's name for logs ("sdl", "null").
  virtual const char* name() const = 0;
  /// Whether events come from real devices.
  virtual bool hasDevice() const = 0;
  /// Lets go of the devices; later calls do nothing. Safe to call twice.
  virtual void Shutdown() = 0;
};

}  // namespace engine
