#pragma once

#include "game/ui/kit/Theme.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Velmo {

/// The templates of the sewing pieces: the sew point, the thread line, the
/// part button (for their pools) and the needle. Each call makes a new
/// template; the art is loaded when a copy is built.
struct SewingPrefabs {
  /// A hole with its collider, its open and sewn pictures and its number.
  static std::shared_ptr<const engine::Prefab> SewPoint();
  /// A two-point thread line.
  static std::shared_ptr<const engine::Prefab> SewStringLine();
  /// A part button (a user-interface object for a screen-space canvas).
  static std::shared_ptr<const engine::Prefab> DollPartButton();
  /// The hopping needle with its animator; inactive until a part starts.
  static std::shared_ptr<const engine::Prefab> Needle();
  /// The sweeping needle of the scene-placed sew points (active).
  static std::shared_ptr<const engine::Prefab> SweepNeedle();

  /// A sew point's collider radius and picture size, for a point of scale
  /// 1: the data's point scale is the collider's diameter in world units,
  /// and the 20 px hole art is drawn around it.
  static constexpr float SEW_POINT_RADIUS = 0.5f;
  static constexpr float SEW_POINT_SIZE = 1.54f;
  /// The needle's picture for a needle of scale 1; the data scales it with
  /// the doll (its query radius is a tenth of its scale).
  static constexpr float NEEDLE_SIZE = 1.87f;
  /// Sorting orders above the doll's parts (which use 0 to 9).
  static constexpr int SEW_POINT_ORDER = Theme::Order::SEW_POINT;
  static constexpr int THREAD_ORDER = Theme::Order::THREAD;
  static constexpr int NUMBER_ORDER = Theme::Order::SEW_NUMBERS;
  static constexpr int NEEDLE_ORDER = Theme::Order::NEEDLE;
};

}  // namespace Velmo
