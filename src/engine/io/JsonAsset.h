#pragma once

#include "engine/json/Codec.h"

#include <memory>
#include <string>

namespace engine {

/// A JSON content file (data tables, configuration), members kept in the
/// file's order. Immutable once loaded, so one instance may be shared by
/// every holder and read from any thread.
///
/// Loaded with `Resources::Load<JsonAsset>` or the asset loader from files
/// ending in ".json". Its sub-assets are the members of its top-level
/// object: the reference {"Data/Tables", "Greeting"} gives the value of the
/// "Greeting" member as a JsonAsset of its own.
class JsonAsset {
 public:
  JsonAsset(std::string name, json::Value data) : _name(std::move(name)), _data(std::move(data)) {}

  /// The file name without extension, or the member name for a sub-asset.
  const std::string& name() const { return _name; }
  const json::Value& data() const { return _data; }

  /// Reads and parses a JSON file; null, with the reason in `error`, when it
  /// cannot be read or is not well-formed JSON. Any thread.
  static std::shared_ptr<JsonAsset> LoadFile(const std::string& filePath, std::string& error);
  /// The member `name` of a top-level object; null when absent.
  static std::shared_ptr<JsonAsset> Member(const JsonAsset& whole, const std::string& name);

 private:
  std::string _name;
  json::Value _data;
};

}  // namespace engine
