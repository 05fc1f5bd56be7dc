#pragma once

#include "engine/io/AssetReference.h"
#include "game/core/Enum.h"

#include <vector>

namespace Velmo {

/// One scene's entry of the game data: whether changing to it shows the
/// loading screen, and the assets loaded before it and released after it.
struct SceneData {
  Enum::Scene Scene = Enum::Scene::Splash;
  bool ShowLoading = false;
  std::vector<engine::AssetReference> Sprites;
  std::vector<engine::AssetReference> SceneObjects;

  bool operator==(const SceneData&) const = default;
};

}  // namespace Velmo
