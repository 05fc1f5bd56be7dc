/*
 * Gives sign-in statuses their text names and looks up display records by id.
 */
#include "engine/services/IGameServices.h"

namespace engine::services {

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::NoAccount:
      return "NoAccount";
    case SignInStatus::Cancelled:
      return "Cancelled";
  }
  // Reached only by a value outside the enumerators, such as a cast 7.
  return "NoAccount";
}

// The first match wins; the pointer aims into Achievements, so it dangles if that vector
// reallocates.
const AchievementDisplay* GameServicesDisplayTable::FindAchievement(const std::string& id) const {
  for (const AchievementDisplay& entry : Achievements)
    if (entry.Id == id) return &entry;
  return nullptr;
}

const LeaderboardDisplay* GameServicesDisplayTable::FindLeaderboard(const std::string& id) const {
  for (const LeaderboardDisplay& entry : Leaderboards)
    if (entry.Id == id) return &entry;
  return nullptr;
}

}  // namespace engine::services
