#pragma once

#include "engine/services/IScreenSaver.h"
#include "engine/services/ISystemServices.h"
#include "engine/services/IUrlOpener.h"

#include <memory>

namespace engine::services {

/// The device on desktop: television mode is "platform.tv" (the `--tv`
/// flag), platform-services availability is "platform.play_services", and
/// the screen saver and browser are the given backends (null ones when
/// none are given). Main thread only.
class LocalSystemServices final : public ISystemServices {
 public:
  LocalSystemServices(std::unique_ptr<IScreenSaver> screenSaver,
                      std::unique_ptr<IUrlOpener> urlOpener);

  bool IsTelevision() const override;
  bool IsPlayServicesAvailable() const override;
  void SetKeepScreenOn(bool keepOn) override;
  bool IsKeepingScreenOn() const override { return _keepScreenOn; }
  OpenUrlResult OpenUrl(std::string_view url) override;

 private:
  std::unique_ptr<IScreenSaver> _screenSaver;
  std::unique_ptr<IUrlOpener> _urlOpener;
  bool _keepScreenOn = false;
};

}  // namespace engine::services
