#pragma once

#include <string_view>

namespace engine::services {

enum class OpenUrlResult {
  Opened,
  /// Not an http or https address (or malformed); nothing was opened.
  Refused,
  /// A good address, but the platform could not open it.
  Failed,
};

/// The device: television mode, platform-services availability, keeping the
/// screen awake, and the system browser. Main thread only.
class ISystemServices {
 public:
  virtual ~ISystemServices() = default;

  /// The device is a television (driven by a remote).
  virtual bool IsTelevision() const = 0;
  /// The platform's game services are installed and usable.
  virtual bool IsPlayServicesAvailable() const = 0;

  /// Keeps the display from dimming or locking while the game runs (true),
  /// or lets it sleep again (false).
  virtual void SetKeepScreenOn(bool keepOn) = 0;
  virtual bool IsKeepingScreenOn() const = 0;

  /// Opens a web address in the system browser. Only http and https
  /// addresses are opened (see `WebAddress`); anything else is refused with
  /// a warning.
  virtual OpenUrlResult OpenUrl(std::string_view url) = 0;
};

}  // namespace engine::services
