/*
 * Keeps one owner for each platform service in a single process-wide record and hands out
 * references to them. The accessors fill an empty slot with a headless local service under the
 * lock, while the setters swap a slot's content and let the old service die after the lock is
 * released. Polling copies the owners under the lock, then runs the services without it, so a
 * completion can call back into the hub. Shutdown empties the slots, after which an accessor call
 * would create a local service again.
 */
#include "engine/services/ServiceHub.h"

#include "engine/core/Log.h"
#include "engine/services/IPolledService.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/services/local/LocalGameServices.h"
#include "engine/services/local/LocalReviewFlow.h"
#include "engine/services/local/LocalSystemServices.h"
#include "engine/services/screen/GameServicesScreen.h"
#include "engine/services/screen/HouseAdScreen.h"
#include "engine/services/screen/ReviewDialogScreen.h"
#include "engine/services/sdl/SdlScreenSaver.h"
#include "engine/services/sdl/SdlUrlOpener.h"

#include <array>
#include <mutex>
#include <vector>

namespace engine::services {
namespace {

// Holds the sole lasting owner of each service. `mutex` guards the pointers, not the services
// behind them, and an empty pointer means nothing is installed.
struct Installed {
  std::mutex mutex;
  std::shared_ptr<IAds> ads;
  std::shared_ptr<IGameServices> gameServices;
  std::shared_ptr<IReviewFlow> review;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<ISystemServices> systemServices;
};

// A function-local static is built on the first call, so the record exists even for a caller that
// runs during static initialization.
Installed& State() {
  static Installed installed;
  return installed;
}

// Returns the installed service, creating the local one on first use.
template <class I, class F>
I& GetOrCreate(std::shared_ptr<I> Installed::*slot, const char* what, F makeLocal) {
  // `makeLocal` runs with the mutex held and the mutex is not recursive, so the constructor of a
  // local service must not call the hub. The returned reference outlives the lock but owns
  // nothing: it is good only until the slot is replaced.
  Installed& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!(s.*slot)) {
    Log::Warning("No {} service was installed; using a headless local one", what);
    s.*slot = makeLocal();
  }
  return *(s.*slot);
}

// Puts `service` in the slot. A null `service` leaves the slot empty, so the next accessor call
// builds a local one.
template <class I>
void Replace(std::shared_ptr<I> Installed::*slot, std::unique_ptr<I> service) {
  std::shared_ptr<I> old;
  {
    Installed& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The exchange only moves pointers under the lock. The previous service leaves through `old`,
    // which is declared outside this block and therefore outlives `lock`.
    old = std::exchange(s.*slot, std::shared_ptr<I>(std::move(service)));
  }
  // `old` goes here, outside the lock: destroying it may join a callback thread.
}

}  // namespace

IAds& ServiceHub::Ads() {
  return GetOrCreate(&Installed::ads, "advertising", [] { return std::make_shared<LocalAds>(); });
}

IGameServices& ServiceHub::GameServices() {
  // `std::nullopt` means no data directory, so progress lasts only for the run.
  return GetOrCreate(&Installed::gameServices, "game",
                     [] { return std::make_shared<LocalGameServices>(std::nullopt); });
}

IReviewFlow& ServiceHub::Review() {
  return GetOrCreate(&Installed::review, "review",
                     [] { return std::make_shared<LocalReviewFlow>(); });
}

IAnalytics& ServiceHub::Analytics() {
  return GetOrCreate(&Installed::analytics, "analytics",
                     [] { return std::make_shared<LocalAnalytics>(); });
}

ISystemServices& ServiceHub::SystemServices() {
  return GetOrCreate(&Installed::systemServices, "system",
                     [] { return std::make_shared<LocalSystemServices>(nullptr, nullptr); });
}

void ServiceHub::SetAds(std::unique_ptr<IAds> ads) {
  Replace(&Installed::ads, std::move(ads));
}
void ServiceHub::SetGameServices(std::unique_ptr<IGameServices> gameServices) {
  Replace(&Installed::gameServices, std::move(gameServices));
}
void ServiceHub::SetReview(std::unique_ptr<IReviewFlow> review) {
  Replace(&Installed::review, std::move(review));
}
void ServiceHub::SetAnalytics(std::unique_ptr<IAnalytics> analytics) {
  Replace(&Installed::analytics, std::move(analytics));
}
void ServiceHub::SetSystemServices(std::unique_ptr<ISystemServices> systemServices) {
  Replace(&Installed::systemServices, std::move(systemServices));
}

void ServiceHub::InstallLocal(const LocalServiceOptions& options) {
  // These stay null in headless mode, and the local services below are then constructed with null
  // views and backends. Otherwise each is moved into the one service that uses it.
  std::unique_ptr<IScreenSaver> screenSaver;
  std::unique_ptr<IUrlOpener> urlOpener;
  std::unique_ptr<IHouseAdView> houseAd;
  std::unique_ptr<IGameServicesView> gameServicesView;
  std::unique_ptr<IReviewDialogView> reviewDialog;
  if (options.Headless) {
    Log::Info("Platform services: local and headless (no screens, screen saver or browser)");
  } else {
    screenSaver = std::make_unique<SdlScreenSaver>();
    urlOpener = std::make_unique<SdlUrlOpener>();
    houseAd = std::make_unique<HouseAdScreen>();
    gameServicesView = std::make_unique<GameServicesScreen>();
    reviewDialog = std::make_unique<ReviewDialogScreen>();
    Log::Info("Platform services: local, on screen, with SDL's screen saver and browser");
  }
  // Each setter locks and replaces on its own, so an old service is destroyed before the next new
  // one is built.
  SetAds(std::make_unique<LocalAds>(std::move(houseAd)));
  SetGameServices(
      std::make_unique<LocalGameServices>(options.DataDirectory, std::move(gameServicesView)));
  SetReview(std::make_unique<LocalReviewFlow>(std::move(reviewDialog)));
  SetAnalytics(std::make_unique<LocalAnalytics>());
  SetSystemServices(
      std::make_unique<LocalSystemServices>(std::move(screenSaver), std::move(urlOpener)));
}

void ServiceHub::Poll(double realSeconds) {
  // Copies keep a service alive should a completion replace it mid-poll;
  // fixed arrays, since this runs every frame and must not allocate.
  constexpr size_t SERVICE_KINDS = 5;
  // `shared_ptr<void>` can hold any of the service types and still destroys the object through its
  // original deleter. Both arrays need room for each `add` call below, so a sixth service needs a
  // larger SERVICE_KINDS.
  std::array<std::shared_ptr<void>, SERVICE_KINDS> keep;
  std::array<IPolledService*, SERVICE_KINDS> polled{};
  size_t count = 0;
  {
    Installed& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto add = [&](const auto& service) {
      // The cast yields null both for an empty slot and for a service that does not implement
      // IPolledService; either is skipped and takes no array entry.
      if (auto* p = dynamic_cast<IPolledService*>(service.get())) {
        keep[count] = service;
        polled[count++] = p;
      }
    };
    // The order here is the order of polling: an advertisement completion runs before a review
    // completion of the same frame.
    add(s.ads);
    add(s.gameServices);
    add(s.review);
    add(s.analytics);
    add(s.systemServices);
  }
  // Runs without the mutex, since a completion that calls an accessor or setter would otherwise
  // deadlock. A service replaced during this loop is still polled this frame from the copy; its
  // successor gets its first poll in the next frame.
  for (size_t i = 0; i < count; ++i) polled[i]->Poll(realSeconds);
}

void ServiceHub::Shutdown() {
  // Services go one at a time in this order, each destroyed before the next slot is emptied. A
  // later Poll finds empty slots and does nothing.
  SetAds(nullptr);
  SetGameServices(nullptr);
  SetReview(nullptr);
  SetAnalytics(nullptr);
  SetSystemServices(nullptr);
}

}  // namespace engine::services
