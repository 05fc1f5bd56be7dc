#pragma once

namespace engine::physics {

class Collider2D;

/// Implemented by a component that wants trigger notifications. A component
/// derives from its engine base and from this interface; the physics world
/// finds it by dynamic type on both objects of every trigger contact.
///
/// Calls come after the physics step of a fixed step, in a stable order (see
/// `Physics2DSystem`), and reach every live component of the object, enabled
/// or not. `other` is the other object's collider, valid for the call. A
/// handler may deactivate, disable or `Destroy` anything; it must not call
/// `DestroyImmediate` on the objects involved.
class ITriggerHandler2D {
 public:
  virtual ~ITriggerHandler2D() = default;
  /// The colliders started to touch.
  virtual void OnTriggerEnter2D(Collider2D*) {}
  /// Every physics step while they still touch (after the step of the enter).
  virtual void OnTriggerStay2D(Collider2D*) {}
  /// They stopped touching, or one of them left the world (disabled,
  /// deactivated or destroyed: then the call comes at that moment).
  virtual void OnTriggerExit2D(Collider2D*) {}
};

}  // namespace engine::physics
