/*
 * Forwards static calls to the physics system of the current engine, looked up afresh on each
 * call. Without one, queries come back empty, setters do nothing and getters return defaults.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2DSystem.h"

namespace engine::physics {
namespace {
Physics2DSystem* System() {
  Physics2DSystem* system = Physics2DSystem::Current();
  // Static, so the warning appears once per process, whichever call comes first; the getters and
  // setters can trigger it too.
  static bool warned = false;
  if (!system && !warned) {
    warned = true;
    Log::Warning("Physics2D: no physics system is installed; queries find nothing");
  }
  return system;
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius) {
  std::vector<Collider2D*> results;
  OverlapCircleAll(center, radius, results);
  return results;
}

int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results) {
  // Cleared here as well, because without a system nothing else would remove the caller's old
  // hits.
  results.clear();
  Physics2DSystem* system = System();
  return system ? system->OverlapCircleAll(center, radius, results) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius) {
  Physics2DSystem* system = System();
  return system ? system->OverlapCircle(center, radius) : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  Physics2DSystem* system = System();
  return system ? system->OverlapPoint(point) : nullptr;
}

int Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results) {
  results.clear();
  Physics2DSystem* system = System();
  return system ? system->OverlapPointAll(point, results) : 0;
}

void Physics2D::SyncTransforms() {
  if (Physics2DSystem* system = System()) system->SyncTransforms();
}

Vec2 Physics2D::gravity() {
  Physics2DSystem* system = System();
  return system ? system->gravity() : Vec2{0, Physics2DSystem::DEFAULT_GRAVITY_Y};
}

void Physics2D::SetGravity(Vec2 gravity) {
  // Without a system the value is dropped, not kept for one installed later.
  if (Physics2DSystem* system = System()) system->SetGravity(gravity);
}

bool Physics2D::queriesHitTriggers() {
  Physics2DSystem* system = System();
  return system ? system->queriesHitTriggers() : true;
}

void Physics2D::SetQueriesHitTriggers(bool value) {
  if (Physics2DSystem* system = System()) system->SetQueriesHitTriggers(value);
}

}  // namespace engine::physics
