#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2DSystem.h"

namespace engine::physics {

/// Box2D is the only backend and needs no device, so there is no backend to
/// choose: the options are the world's.
struct PhysicsOptions {
  Vec2 gravity{0, Physics2DSystem::DEFAULT_GRAVITY_Y};
};

/// Adds the physics system to `engine` (once; a second call returns the
/// first system).
Physics2DSystem& Install(Engine& engine, const PhysicsOptions& options = {});

}  // namespace engine::physics
