/*
 * Turns JSON text read from disk into shared, named values, and copies single members out of a
 * loaded object as assets of their own.
 */
#include "engine/io/JsonAsset.h"

#include "engine/io/AssetFile.h"
#include "engine/json/Json.h"

#include <filesystem>

namespace engine {

std::shared_ptr<JsonAsset> JsonAsset::LoadFile(const std::string& filePath, std::string& error) {
  auto bytes = AssetFile::Read(filePath, error);
  if (!bytes) return nullptr;
  json::FieldErrors problems;
  auto value = json::Parse(*bytes, problems);
  if (!value) {
    error = filePath + ": " + (problems.empty() ? "malformed JSON text" : problems.front().Message);
    return nullptr;
  }
  // stem() drops the folder and the last extension, so "Data/Tables.json" is named "Tables".
  return std::make_shared<JsonAsset>(std::filesystem::path(filePath).stem().string(),
                                     std::move(*value));
}

std::shared_ptr<JsonAsset> JsonAsset::Member(const JsonAsset& whole, const std::string& name) {
  // An array or scalar has no named members, so it gives null.
  if (!whole._data.is_object()) return nullptr;
  auto it = whole._data.find(name);
  if (it == whole._data.end()) return nullptr;
  return std::make_shared<JsonAsset>(name, *it);
}

}  // namespace engine
