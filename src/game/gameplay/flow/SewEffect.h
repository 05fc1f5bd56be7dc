#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Animator;
}

namespace Velmo {

class BodyPartsManager;
class GameStatusManager;

/// The full-screen success or fail effect played between a finished part
/// (or a fatal mistake) and what follows.
class SewEffect : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Animator;
  std::string EffectAnimClip;
  engine::Ref<::Velmo::BodyPartsManager> TheCaller;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;

  void StartEffectAnim(::Velmo::BodyPartsManager* theCaller);
  void StartEffectAnim();
  void SuccessEffectAnimIsFinished();
  void FailEffectAnimIsFinished();
  void PlaySewEffectSFX(int index);

 protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace Velmo
