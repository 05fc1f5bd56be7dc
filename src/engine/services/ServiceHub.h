#pragma once

#include "engine/services/IAds.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/IGameServices.h"
#include "engine/services/IReviewFlow.h"
#include "engine/services/ISystemServices.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace engine::services {

/// How the local (desktop) services are put together.
struct LocalServiceOptions {
  /// Where the game services keep achievements and scores; none keeps them
  /// for the run only.
  std::optional<std::filesystem::path> DataDirectory;
  /// No window and no browser: null screen saver and browser, and house
  /// advertisement and screens with nothing on screen. Otherwise SDL's
  /// screen saver and browser, and on-screen views.
  bool Headless = true;
};

/// Where the game reaches the current implementation of each platform
/// service. The platform's start-up code (or a test) installs them; one
/// that was never installed is created locally (headless, keeping nothing)
/// on first use, with a warning.
///
/// Main thread only. Replace services only while nothing holds a reference
/// from the accessors (start-up, tests): a replaced service is destroyed.
class ServiceHub {
 public:
  static IAds& Ads();
  static IGameServices& GameServices();
  static IReviewFlow& Review();
  static IAnalytics& Analytics();
  static ISystemServices& SystemServices();

  static void SetAds(std::unique_ptr<IAds> ads);
  static void SetGameServices(std::unique_ptr<IGameServices> gameServices);
  static void SetReview(std::unique_ptr<IReviewFlow> review);
  static void SetAnalytics(std::unique_ptr<IAnalytics> analytics);
  static void SetSystemServices(std::unique_ptr<ISystemServices> systemServices);

  /// Installs the desktop implementations of every service, replacing what
  /// was installed, and logs which backends were chosen.
  static void InstallLocal(const LocalServiceOptions& options);

  /// Advances every installed service that needs the frame loop (see
  /// `IPolledService`). `ServicesSystem` calls it once per frame.
  static void Poll(double realSeconds);

  /// Destroys every installed service (their threads are joined and pending
  /// callbacks dropped).
  static void Shutdown();
};

/// Shorthands for the hub's accessors.
inline IAds& Ads() {
  return ServiceHub::Ads();
}
inline IGameServices& GameServices() {
  return ServiceHub::GameServices();
}
inline IReviewFlow& Review() {
  return ServiceHub::Review();
}
inline IAnalytics& Analytics() {
  return ServiceHub::Analytics();
}
inline ISystemServices& SystemServices() {
  return ServiceHub::SystemServices();
}

}  // namespace engine::services
