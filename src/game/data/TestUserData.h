#pragma once

#include "engine/json/Record.h"
#include "game/data/PopulateData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Velmo {

/// The developer harness's record (table "TestUser"). No game code stores
/// it; it is the one record with a default table for field-by-field reading.
struct TestUserData {
  std::optional<std::string> UserId;
  int32_t TutorialStatus = 0;
  int64_t LastPlaySeconds = 0;
  int32_t VelmoCoin = 23231;
  std::map<int32_t, int32_t> CountDictionary = GetDefaultCountDictionary();

  /// k -> (k + 1)^2 for k = 0 to 4: {0: 1, 1: 4, 2: 9, 3: 16, 4: 25}.
  static std::map<int32_t, int32_t> GetDefaultCountDictionary();

  bool operator==(const TestUserData&) const = default;
};
GRIMSEW_RECORD(TestUserData, UserId, TutorialStatus, LastPlaySeconds, VelmoCoin, CountDictionary);

/// The one record with a default table: a stored "CountDictionary" that is
/// not a list of 32-bit integers is read as the default counts.
template <>
struct PopulateDefaults<TestUserData> {
  static const PopulateTable& Get();
};

}  // namespace Velmo
