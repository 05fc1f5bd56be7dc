/*
 * Assigns starting values in place; fields a method does not name keep theirs.
 */
#include "game/data/DeviceData.h"

namespace Velmo {

void DeviceData::SetDefault() {
  BGM = 1.0f;
  SFX = 1.0f;
  Language = LANGUAGE_ENGLISH;
  ServerToken = std::string();
  IsConsentData.reset();
}

void DeviceData::ResetData() {
  BGM = 1.0f;
  SFX = 1.0f;
}

}  // namespace Velmo
