#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Velmo {

/// Plays a rectangle's roll-in and roll-out animations by trigger.
class RectRollPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Animator;

  /// "SetActive" or "SetDeactive".
  void SetActive(bool isActive);
  /// "EnterFromLeft" or "EnterFromRight".
  void PlayEnter(bool fromLeft);
  /// "ExitToLeft" or "ExitToRight".
  void PlayExit(bool toLeft);

 private:
  void Trigger(const char* name);
};

}  // namespace Velmo
