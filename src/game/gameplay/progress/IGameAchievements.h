#pragma once

#include <cstdint>

namespace Velmo {

/// The platform achievements and leaderboard as the progress store reports
/// to them, each with the new total. The game scene's achievement manager
/// implements it; until one is wired the reports only reach the debug log.
class IGameAchievements {
 public:
  virtual ~IGameAchievements() = default;

  virtual void UpdateAchievementExpert(int32_t totalMeritPoint) = 0;
  virtual void PostHighScore(int32_t highScoreMeritPoint) = 0;
  virtual void UpdateAchievementTailor(int32_t totalPartCount) = 0;
  virtual void UpdateAchievementDollCollector(int32_t obtainedDollCount) = 0;
  virtual void UpdateAchievementDaredevil(int32_t gameOverCounter) = 0;
  virtual void UpdateAchievementReviveMaster(int32_t reviveCounter) = 0;
};

}  // namespace Velmo
