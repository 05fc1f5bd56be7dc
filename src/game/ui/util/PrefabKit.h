#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace Velmo {

/// Pieces every prefab builder of the game's interface uses.
struct PrefabKit {
  /// A screen-space overlay canvas at the 1920x1080 design size, drawn at
  /// `sortingOrder` among the other overlays.
  static engine::GameObject* MakeOverlayCanvas(const std::string& name, engine::Transform* parent,
                                               int sortingOrder);
  /// A user-interface object that fills its parent.
  static engine::GameObject* MakeStretched(const std::string& name, engine::Transform* parent);
};

}  // namespace Velmo
