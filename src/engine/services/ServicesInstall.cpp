/*
 * Fills the hub with local services before adding the system that polls them; the Null backend
 * becomes the headless flag, and an existing system skips both steps.
 */
#include "engine/services/ServicesInstall.h"

#include "engine/services/ServiceHub.h"

namespace engine::services {

ServicesSystem& Install(Engine& engine, const ServicesOptions& options) {
  if (auto* existing = engine.GetSystem<ServicesSystem>()) return *existing;
  LocalServiceOptions local;
  local.DataDirectory = options.dataDirectory;
  local.Headless = options.backend == Backend::Null;
  ServiceHub::InstallLocal(local);
  return engine.AddSystem<ServicesSystem>();
}

}  // namespace engine::services
