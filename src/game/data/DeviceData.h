#pragma once

#include "engine/json/Record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Velmo {

/// This device's settings: the stored table "Device". Plain value.
///
/// The parameterless construction leaves everything at zero or none; a new
/// device's table is `SetDefault()`.
struct DeviceData {
  /// The system-language code of English.
  static constexpr int32_t LANGUAGE_ENGLISH = 10;

  /// Music volume, 0 to 1.
  float BGM = 0.0f;
  /// Effects volume, 0 to 1 (also the one-shot channel's).
  float SFX = 0.0f;
  /// The platform's system-language code of the texts' language.
  int32_t Language = 0;
  /// The game-manager service token of the last login.
  std::optional<std::string> ServerToken;
  /// The data-collection answer; none until the player is asked.
  std::optional<bool> IsConsentData;
  /// Smaller, dimmer close-ups without the shake, a quieter sting. Tables
  /// written before these options read as off.
  bool ReduceJumpscares = false;
  /// A one-line caption names the key sounds while they play.
  bool Captions = false;

  /// Volumes 1, English, an empty token, consent not yet asked.
  void SetDefault();
  /// Volumes back to 1; language, token and consent are kept.
  void ResetData();

  bool operator==(const DeviceData&) const = default;
};
GRIMSEW_RECORD(DeviceData, BGM, SFX, Language, ServerToken, IsConsentData, ReduceJumpscares,
               Captions);

}  // namespace Velmo
