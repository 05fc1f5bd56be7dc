#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

class Animator;

/// Advances every enabled animator on an active object once per frame, in
/// step 6 of the frame loop, in the order the animators were enabled. Add
/// it once per engine (`engine.AddSystem<AnimationSystem>()`); animators
/// enabled before it existed join when it is added. Main thread only.
class AnimationSystem final : public System {
 public:
  AnimationSystem();
  ~AnimationSystem() override;

  /// The current engine's animation system; null when none was added.
  static AnimationSystem* Current();

  void OnAnimate() override;
  void OnShutdown() override;

  /// Animators being advanced (enabled, on active objects).
  size_t animatorCount() const { return _count; }

 private:
  friend class Animator;
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  void Compact();

  std::vector<Animator*> _animators;
  size_t _count = 0;
  int _iterating = 0;
  bool _holes = false;
};

}  // namespace engine
