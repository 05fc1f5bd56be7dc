/*
 * Supplies the default table consulted when a stored `TestUserData` is read field by field: one
 * entry, pairing a type check with the value used when that check fails.
 */
#include "game/data/TestUserData.h"

#include <utility>

namespace Velmo {
namespace {

// An empty list passes; one element that is not an integer fails the whole list.
bool IsListOfInt32(const engine::json::Value& value) {
  if (!value.is_array()) return false;
  for (const auto& element : value) {
    if (!element.is_number_integer()) return false;
    const auto v = element.get<int64_t>();
    // 2147483647 passes, 2147483648 does not.
    if (!std::in_range<int32_t>(v)) return false;
  }
  return true;
}

PopulateTable BuildDefaults() {
  PopulateTable table;
  table.emplace("CountDictionary",
                PopulateEntry{"a list of 32-bit integers", IsListOfInt32,
                              engine::json::ToJson(TestUserData::GetDefaultCountDictionary())});
  return table;
}

}  // namespace

const PopulateTable& PopulateDefaults<TestUserData>::Get() {
  static const PopulateTable TABLE = BuildDefaults();
  return TABLE;
}

std::map<int32_t, int32_t> TestUserData::GetDefaultCountDictionary() {
  std::map<int32_t, int32_t> counts;
  for (int32_t k = 0; k < 5; ++k) counts[k] = (k + 1) * (k + 1);
  return counts;
}

}  // namespace Velmo
