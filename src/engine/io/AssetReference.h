#pragma once

#include "engine/json/Record.h"

#include <string>

namespace engine {

/// Names one asset: its resource path ("Sprite/Icons", "Data/Settings")
/// and, optionally, a part inside it (a sprite of an atlas, an entry of a
/// JSON table). An empty SubAssetName, or one equal to the asset's own name
/// (the last segment of the path), means the asset as a whole, unless the
/// asset's type has a part of that name. Plain value; any thread.
struct AssetReference {
  std::string AssetPath;
  std::string SubAssetName;

  bool operator==(const AssetReference&) const = default;
};
GRIMSEW_RECORD(AssetReference, AssetPath, SubAssetName);

/// "Path" or "Path[Sub]", for logs and error texts.
inline std::string DescribeReference(const AssetReference& reference) {
  if (reference.SubAssetName.empty()) return reference.AssetPath;
  return reference.AssetPath + "[" + reference.SubAssetName + "]";
}

}  // namespace engine
