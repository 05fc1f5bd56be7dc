/*
 * Turns a JSON text into a map from addresses to asset references and answers lookups in it.
 * LoadFile reads the bytes and hands them to Parse, which refuses the whole text when its frame is
 * wrong but drops single bad entries with a warning. Parse and Set put each path through the same
 * check, so a lookup does not have to check it again.
 */
#include "engine/io/AddressTable.h"

#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"
#include "engine/io/ResourceRegistry.h"
#include "engine/json/Json.h"

namespace engine {

namespace {

/// The reference an entry names; none when it is neither a path nor an
/// object with a text "AssetPath" (and a text "SubAssetName", if any).
std::optional<AssetReference> EntryReference(const json::Value& entry) {
  // A plain text is the path alone: "Audio/MainBGM" gives that AssetPath and an empty
  // SubAssetName.
  if (entry.is_string()) return AssetReference{entry.get<std::string>(), {}};
  if (!entry.is_object()) return std::nullopt;
  auto path = entry.find("AssetPath");
  if (path == entry.end() || !path->is_string()) return std::nullopt;
  AssetReference out{path->get<std::string>(), {}};
  if (auto sub = entry.find("SubAssetName"); sub != entry.end()) {
    // A sub-asset name of the wrong type refuses the entry; ignoring it would quietly hand out the
    // whole asset instead of the part.
    if (!sub->is_string()) return std::nullopt;
    out.SubAssetName = sub->get<std::string>();
  }
  return out;
}

}  // namespace

bool AddressTable::Parse(std::string_view text, std::string_view origin, std::string& error) {
  json::FieldErrors problems;
  auto value = json::Parse(text, problems);
  if (!value || !value->is_object()) {
    error = std::string(origin) + ": " +
            (problems.empty() ? std::string("not a JSON object") : problems.front().Message);
    return false;
  }
  auto version = value->find("version");
  // The version must be a JSON integer, so 1 passes while "1" and 1.0 are refused.
  if (version == value->end() || !version->is_number_integer() ||
      version->get<long long>() != FORMAT_VERSION) {
    error = std::string(origin) + ": expected \"version\": " + std::to_string(FORMAT_VERSION);
    return false;
  }
  auto addresses = value->find("addresses");
  if (addresses == value->end() || !addresses->is_object()) {
    error = std::string(origin) + ": \"addresses\" must be an object";
    return false;
  }

  // Entries gather in a local map and replace the old ones only at the end, so the early returns
  // leave the table as it was.
  std::map<std::string, AssetReference, std::less<>> entries;
  for (const auto& [address, entry] : addresses->items()) {
    auto reference = EntryReference(entry);
    if (!reference) {
      Log::Warning(
          "AddressTable: {} entry \"{}\" is neither a resource path nor a reference; "
          "skipped",
          origin, address);
      continue;
    }
    if (std::string why = ResourceRegistry::CheckPath(reference->AssetPath); !why.empty()) {
      Log::Warning("AddressTable: {} entry \"{}\" skipped: {}", origin, address, why);
      continue;
    }
    entries[address] = std::move(*reference);
  }
  _entries = std::move(entries);
  return true;
}

bool AddressTable::LoadFile(const std::filesystem::path& file, std::string& error) {
  auto bytes = AssetFile::Read(file, error);
  if (!bytes) return false;
  return Parse(*bytes, file.string(), error);
}

// Gives a copy, which stays valid when the table is later replaced.
std::optional<AssetReference> AddressTable::Find(const std::string& address) const {
  auto it = _entries.find(address);
  if (it == _entries.end()) return std::nullopt;
  return it->second;
}

bool AddressTable::Set(const std::string& address, AssetReference reference) {
  if (std::string why = ResourceRegistry::CheckPath(reference.AssetPath); !why.empty()) {
    Log::Warning("AddressTable: address \"{}\" not set: {}", address, why);
    return false;
  }
  _entries[address] = std::move(reference);
  return true;
}

}  // namespace engine
