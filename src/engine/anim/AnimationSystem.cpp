/*
 * Keeps a list of raw Animator pointers and calls Advance on each once per frame. A listed
 * animator holds a back pointer to the system and its own index in the list, so leaving needs no
 * search. Leaving only nulls the slot; the list closes up at once, or after the frame's loop when
 * one is running. Shutdown and destruction clear the back pointers, so an animator that outlives
 * the system does not call into it.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem() {
  _animators.reserve(256);
  // Animators enabled before the system existed had no one to join.
  if (Engine::HasCurrent())
    for (Animator* a : Engine::Current().world().FindObjectsOfType<Animator>())
      if (a->isActiveAndEnabled() && !a->_system) Register(a);
}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : _animators)
    if (a) {
      a->_system = nullptr;
      a->_systemIndex = -1;
    }
}

AnimationSystem* AnimationSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator* animator) {
  animator->_system = this;
  animator->_systemIndex = static_cast<int>(_animators.size());
  _animators.push_back(animator);
  ++_count;
}

void AnimationSystem::Unregister(Animator* animator) {
  const int index = animator->_systemIndex;
  animator->_system = nullptr;
  animator->_systemIndex = -1;
  if (index < 0 || static_cast<size_t>(index) >= _animators.size() ||
      _animators[static_cast<size_t>(index)] != animator)
    return;
  // Nulled, not erased: erasing would shift later animators under a running OnAnimate, and one
  // would miss its turn.
  _animators[static_cast<size_t>(index)] = nullptr;
  --_count;
  _holes = true;
  if (_iterating == 0) Compact();
}

void AnimationSystem::Compact() {
  if (!_holes) return;
  size_t out = 0;
  for (Animator* a : _animators) {
    if (!a) continue;
    a->_systemIndex = static_cast<int>(out);
    _animators[out++] = a;
  }
  _animators.resize(out);
  _holes = false;
}

void AnimationSystem::OnAnimate() {
  const float scaled = Time::deltaTime();
  const float unscaled = std::min(Time::unscaledDeltaTime(), Time::MAXIMUM_DELTA);
  ++_iterating;
  // Animators enabled by an event handler join at the end and start next frame.
  const size_t n = _animators.size();
  for (size_t i = 0; i < n; ++i) {
    // Fetched by index each time, as Advance may run code that registers an animator and makes the
    // vector reallocate.
    Animator* a = _animators[i];
    if (!a) continue;
    a->Advance(a->updateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
  }
  --_iterating;
  if (_iterating == 0) Compact();
}

void AnimationSystem::OnShutdown() {
  for (Animator* a : _animators)
    if (a) {
      a->_system = nullptr;
      a->_systemIndex = -1;
    }
  _animators.clear();
  _count = 0;
  _holes = false;
}

}  // namespace engine
