#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

/// The 2D physics world (Box2D underneath): colliders and bodies, the
/// simulation step, overlap queries and contact callbacks. One per engine,
/// added with `Install`; reach it through `Physics2DSystem::Current()` or the
/// `Physics2D` functions. Main thread only.
///
/// Each fixed step (frame step 2, after FixedUpdate) it brings every collider
/// and body in step with its transform, advances the simulation by the fixed
/// delta, writes moving bodies back into their transforms, then raises the
/// trigger and collision callbacks of that step.
///
/// Order of callbacks, stable from run to run: pairs of colliders sorted by
/// the creation order of the earlier-created collider, then of the other;
/// trigger callbacks of a step before its collision callbacks. For each pair,
/// the components of the earlier-created collider's object are called first
/// (in component order), then those of the other object. Exits caused by a
/// collider leaving the world are raised at once, when it leaves (or, inside
/// a callback, right after the callbacks already due).
///
/// Trigger contacts are found by the engine itself, for every pair of a
/// trigger collider with any other collider of another object, whatever the
/// bodies (static, kinematic or dynamic: Box2D itself makes no contact
/// between two static or kinematic bodies, and a moving trigger probe over
/// static targets must still report them). Colliders on the same object never touch each other, nor
/// do colliders on the same body.
class Physics2DSystem final : public System {
 public:
  static constexpr float DEFAULT_GRAVITY_Y = -9.81f;

  explicit Physics2DSystem(Vec2 gravity = {0, DEFAULT_GRAVITY_Y});
  ~Physics2DSystem() override;
  Physics2DSystem(const Physics2DSystem&) = delete;
  Physics2DSystem& operator=(const Physics2DSystem&) = delete;

  /// The installed system, or null.
  static Physics2DSystem* Current();

  void OnFixedStep() override;

  /// One simulation step of `dt` seconds with its callbacks (what each fixed
  /// step runs).
  void Simulate(float dt);
  /// Brings every collider and body in step with its transform now. Queries
  /// and steps do it themselves.
  void SyncTransforms();

  /// Fills `results` (cleared first) with the colliders in the world whose
  /// shape touches the circle, ordered by creation (`creationIndex()`).
  /// Touching the rim counts. A negative or non-finite radius finds nothing.
  /// Allocates only when `results` must grow. Returns the count.
  int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results);
  /// As above for the colliders that contain the point.
  int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results);
  /// The first collider (in creation order) that touches the circle, or null.
  Collider2D* OverlapCircle(Vec2 center, float radius);
  Collider2D* OverlapPoint(Vec2 point);

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  /// Whether queries report trigger colliders (on by default).
  bool queriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool value) { _queriesHitTriggers = value; }

  /// Colliders in the world now.
  size_t colliderCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void ApplyTrigger(Collider2D* collider);
  void ApplyBodySettings(Rigidbody2D* body);

  std::unique_ptr<Impl> _impl;
  bool _queriesHitTriggers = true;
};

}  // namespace engine::physics
