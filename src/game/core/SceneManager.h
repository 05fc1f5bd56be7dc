#pragma once

#include "engine/core/Component.h"
#include "game/core/SceneLoading.h"

namespace Velmo {

/// The game's own scene switching with the loading screen (distinct from
/// the engine's scene manager).
class SceneManager : public engine::Behaviour {
 public:
  /// Keeps the loading overlay for later scene switches.
  void LoadAsset(engine::Ref<SceneLoading> sceneLoading) { _sceneLoading = sceneLoading; }
  engine::Ref<SceneLoading> sceneLoading() const { return _sceneLoading; }

 private:
  engine::Ref<SceneLoading> _sceneLoading;
};

}  // namespace Velmo
