#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velmo {

/// Shows the gameplay background only while the main-game interface is up.
class GameplayBackground : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> GameplayBackgroundImage;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId _enabled = 0;
  engine::ListenerId _disabled = 0;
};

}  // namespace Velmo
