#include "game/data/TestUserData.h"

namespace Velmo {

std::map<int32_t, int32_t> TestUserData::GetDefaultCountDictionary() {
  std::map<int32_t, int32_t> counts;
  for (int32_t k = 0; k < 5; ++k) counts[k] = (k + 1) * (k + 1);
  return counts;
}

}  // namespace Velmo
