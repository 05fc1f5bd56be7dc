/*
 * Looks up an engine's 2D physics world before creating one.
 */
#include "engine/physics/PhysicsInstall.h"

namespace engine::physics {

Physics2DSystem& Install(Engine& engine, const PhysicsOptions& options) {
  // A repeat call ignores `options`, so gravity stays as it was.
  if (auto* existing = engine.GetSystem<Physics2DSystem>()) return *existing;
  return engine.AddSystem<Physics2DSystem>(options.gravity);
}

}  // namespace engine::physics
