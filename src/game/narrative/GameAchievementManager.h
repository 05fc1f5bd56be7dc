#pragma once

#include "engine/core/Component.h"
#include "engine/services/IGameServices.h"
#include "game/core/Seams.h"

#include <string>

namespace Velmo {

class PopupInfo;
struct AchievementRecord;

/// Reports the lifetime counters to the platform's achievements and the best
/// run to its merit-point leaderboard. An achievement is reported when its
/// counter equals its target exactly (a counter that jumps past it does not
/// report); repeats are the platform's to ignore.
class GameAchievementManager : public engine::Behaviour, public IGameAchievements {
 public:
  int32_t AchievementExpertPoint = 50;
  int32_t AchievementDaredevilPoint = 10;
  int32_t AchievementReviveMasterPoint = 5;
  int32_t AchievementTailorPoint = 100;
  /// The number of dolls of the roster (the collector's target).
  int32_t DollCount = 7;
  std::string ExpertId, DaredevilId, ReviveMasterId, TailorId, DollCollectorId;
  std::string LeaderboardMeritPointId;
  /// Shown when the platform's screens cannot be opened.
  engine::Ref<PopupInfo> PopupNoGooglePlay;

  /// Targets and ids from the content file.
  void SetTargets(const AchievementRecord& record);
  /// The achievements and the leaderboard in the game's words and pictures:
  /// names and how each is earned (its target filled in) from the
  /// localization table, a medallion each.
  engine::services::GameServicesDisplayTable DisplayTable() const;
  /// Hands `DisplayTable()` to the platform's game services, for the
  /// screens that draw from it. Call once the targets and `DollCount` are set.
  void HandDisplayTable() const;

  void UpdateAchievementExpert(int32_t amount) override;
  void UpdateAchievementDaredevil(int32_t amount) override;
  void UpdateAchievementReviveMaster(int32_t amount) override;
  void UpdateAchievementTailor(int32_t amount) override;
  void UpdateAchievementDollCollector(int32_t amount) override;
  void PostHighScore(int32_t score) override;

  void ShowAchievement();
  void ShowLeaderboard();

 private:
  void Report(const std::string& id, int32_t amount, int32_t target);
  void ShowNoGooglePlay();
};

}  // namespace Velmo
