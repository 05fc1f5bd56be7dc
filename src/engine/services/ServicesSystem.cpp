/*
 * Forwards the engine's frame poll and shutdown to the hub, passing unscaled time so that slowed
 * game time does not delay completions.
 */
#include "engine/services/ServicesSystem.h"

#include "engine/core/Time.h"
#include "engine/services/ServiceHub.h"

namespace engine::services {

void ServicesSystem::OnPoll() {
  ServiceHub::Poll(Time::unscaledDeltaTime());
}

void ServicesSystem::OnShutdown() {
  ServiceHub::Shutdown();
}

}  // namespace engine::services
