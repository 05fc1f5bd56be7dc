#pragma once

#include "engine/json/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmo {

/// The player's progress: the stored table "User". Plain value.
///
/// Two constructions: with a user id, a new player (first-time flag set, an
/// empty doll list); parameterless, every field at its zero value (no id, no
/// doll list, every flag false), which is what reading a stored table and
/// copying a server reply start from.
struct UserData {
  std::optional<std::string> UserId;
  /// A `Enum::TutorialStatus` value: 0 not yet, 1 done.
  int32_t TutorialStatus = 0;
  /// Play time exchanged with the server profile; the game never changes it.
  int64_t LastPlaySeconds = 0;
  int32_t VelmoCoin = 0;
  int32_t TotalPartCount = 0;
  int32_t TotalMeritPoint = 0;
  int32_t HighScoreMeritPoint = 0;
  /// Doll ids in the order obtained, without repeats; none in a table that
  /// never had the list.
  std::optional<std::vector<int32_t>> ObtainedDollsId;
  int32_t GameOverCounter = 0;
  int32_t ReviveCounter = 0;
  bool FirstTimePlaying = false;
  bool EndingHasBeenUnlocked = false;
  bool EndingWasInterrupted = false;
  bool EndingHasBeenShown = false;

  UserData() = default;
  explicit UserData(std::string userId);

  /// Every field but the id back to a new player's value.
  void ResetData();

  bool operator==(const UserData&) const = default;
};
GRIMSEW_RECORD(UserData, UserId, TutorialStatus, LastPlaySeconds, VelmoCoin, TotalPartCount,
               TotalMeritPoint, HighScoreMeritPoint, ObtainedDollsId, GameOverCounter,
               ReviveCounter, FirstTimePlaying, EndingHasBeenUnlocked, EndingWasInterrupted,
               EndingHasBeenShown);

}  // namespace Velmo
