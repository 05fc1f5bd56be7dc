#pragma once

#include "engine/json/Json.h"

#include <functional>
#include <map>
#include <string>

namespace Velmo {

/// One entry of a record's default table: the type a stored value must have
/// to be taken as it is, and the value that replaces it otherwise.
struct PopulateEntry {
  /// The declared type, for logs ("a list of 32-bit integers").
  std::string DeclaredType;
  std::function<bool(const engine::json::Value&)> IsDeclaredType;
  engine::json::Value DefaultValue;
};
/// Field name -> default entry.
using PopulateTable = std::map<std::string, PopulateEntry, std::less<>>;

/// The default table a record type reads its stored fields against, field by
/// field. Most records have none; a record that has one specialises this
/// next to its own declaration.
template <class T>
struct PopulateDefaults {
  static const PopulateTable& Get() {
    static const PopulateTable EMPTY;
    return EMPTY;
  }
};

}  // namespace Velmo
