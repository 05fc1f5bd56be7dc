/*
 * Builds a new player's record by storing the id and running the same reset that clears progress
 * later.
 */
#include "game/data/UserData.h"

#include <utility>

namespace Velmo {

UserData::UserData(std::string userId) : UserId(std::move(userId)) {
  ResetData();
}

void UserData::ResetData() {
  TutorialStatus = 0;
  LastPlaySeconds = 0;
  VelmoCoin = 0;
  TotalPartCount = 0;
  TotalMeritPoint = 0;
  HighScoreMeritPoint = 0;
  // Leaves an empty list, whereas reset() would leave none.
  ObtainedDollsId.emplace();
  GameOverCounter = 0;
  ReviveCounter = 0;
  FirstTimePlaying = true;
  EndingHasBeenUnlocked = false;
  EndingWasInterrupted = false;
  EndingHasBeenShown = false;
}

}  // namespace Velmo
