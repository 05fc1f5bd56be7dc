#pragma once

#include "engine/io/AssetReference.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Maps address texts to asset references, so code can ask for content by
/// a stable key ("Audio/MainBGM", "GameData") while the files move freely.
///
/// The table is a JSON file (the game's is assets/data/Addresses.json):
///
///     { "version": 1,
///       "addresses": {
///         "Audio/MainBGM": "Audio/MainBGM",
///         "Icon/Coin": { "AssetPath": "Sprite/Icons", "SubAssetName": "Coin" } } }
///
/// An entry is a resource path, or an object with "AssetPath" and an optional
/// "SubAssetName". Entries whose path is refused are skipped with a warning.
/// Not thread-safe; the asset loader uses it on the main thread.
class AddressTable {
 public:
  static constexpr int FORMAT_VERSION = 1;

  /// Replaces the contents with the table in `text`; false, with the reason
  /// in `error` and the contents unchanged, when the text is not a table of
  /// this version. `origin` names the text in warnings.
  bool Parse(std::string_view text, std::string_view origin, std::string& error);
  /// As Parse, from a file.
  bool LoadFile(const std::filesystem::path& file, std::string& error);

  std::optional<AssetReference> Find(const std::string& address) const;
  /// Adds or replaces one entry; false (with a warning) for a refused path.
  bool Set(const std::string& address, AssetReference reference);
  size_t size() const { return _entries.size(); }
  const std::map<std::string, AssetReference, std::less<>>& entries() const { return _entries; }

 private:
  std::map<std::string, AssetReference, std::less<>> _entries;
};

}  // namespace engine
