#pragma once

#include "engine/services/IGameServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::services {

struct AchievementEntry {
  std::string Id;
  /// Seconds since the Unix epoch.
  std::int64_t UnlockedAt = 0;
};

struct LeaderboardEntry {
  int Rank = 0;
  std::string PlayerName;
  std::int64_t Score = 0;
};

/// Presents the local game-services screens. Main thread only. A screen
/// stays up until the player closes it (the view's own close button or the
/// back key) or `Close` is called.
class IGameServicesView {
 public:
  virtual ~IGameServicesView() = default;
  /// How the game names its achievements and leaderboards; used by the
  /// screens shown from now on.
  virtual void SetDisplayTable(const GameServicesDisplayTable& table) { (void)table; }
  virtual void ShowAchievements(const std::vector<AchievementEntry>& unlocked) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId,
                               const std::vector<LeaderboardEntry>& entries) = 0;
  virtual void Close() = 0;
};

}  // namespace engine::services
