/*
 * Answers questions about the device from settings, and passes screen-saver and browser requests
 * to two backends. The constructor fills in null backends, so the other methods use both pointers
 * without checking them. An address goes through WebAddress::Parse first, and only the parsed form
 * reaches the opener.
 */
#include "engine/services/local/LocalSystemServices.h"

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/WebAddress.h"
#include "engine/services/null/NullScreenSaver.h"
#include "engine/services/null/NullUrlOpener.h"

namespace engine::services {

LocalSystemServices::LocalSystemServices(std::unique_ptr<IScreenSaver> screenSaver,
                                         std::unique_ptr<IUrlOpener> urlOpener)
    : _screenSaver(std::move(screenSaver)), _urlOpener(std::move(urlOpener)) {
  ServiceSettings::Define();
  if (!_screenSaver) _screenSaver = std::make_unique<NullScreenSaver>();
  if (!_urlOpener) _urlOpener = std::make_unique<NullUrlOpener>();
}

bool LocalSystemServices::IsTelevision() const {
  // Read from the settings on each call; nothing is cached in this object.
  return ServiceSettings::Flag(ServiceSettings::PLATFORM_TV, false);
}

bool LocalSystemServices::IsPlayServicesAvailable() const {
  return ServiceSettings::Flag(ServiceSettings::PLATFORM_PLAY_SERVICES, true);
}

void LocalSystemServices::SetKeepScreenOn(bool keepOn) {
  // Stores the wish even if the backend then refuses it, so IsKeepingScreenOn reports what was
  // asked, not what the platform did.
  _keepScreenOn = keepOn;
  // The backend's question is the reverse one: keeping the screen on means the saver is not
  // allowed.
  if (!_screenSaver->SetAllowed(!keepOn))
    Log::Warning("The platform did not take the screen {} wish", keepOn ? "keep-awake" : "sleep");
}

OpenUrlResult LocalSystemServices::OpenUrl(std::string_view url) {
  std::string whyNot;
  const auto address = WebAddress::Parse(url, whyNot);
  if (!address) {
    // The address itself is not logged: a refused one may be anything, a link's payload included.
    Log::Warning("Refused to open an address in the browser: {}", whyNot);
    return OpenUrlResult::Refused;
  }
  // Only the origin is logged, not the full address.
  Log::Info("Opening {} in the system browser", address->Origin());
  // Refused means the address did not parse; Failed means the opener returned false.
  return _urlOpener->Open(address->text()) ? OpenUrlResult::Opened : OpenUrlResult::Failed;
}

}  // namespace engine::services
