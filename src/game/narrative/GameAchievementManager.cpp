/*
 * Turns counter updates into achievement unlocks, score posts and requests for the platform's
 * screens. The update methods pair a counter with its id and target and leave the decision to
 * Report. SetTargets should run before the counters move, since the ids start empty and an empty
 * id reports nothing.
 */
#include "game/narrative/GameAchievementManager.h"

#include "engine/core/Log.h"
#include "engine/services/IGameServices.h"
#include "engine/services/ServiceHub.h"
#include "game/narrative/NarrativeData.h"
#include "game/ui/popup/PopupInfo.h"

namespace Velmo {

// Replaces the targets and ids together; DollCount is not part of the record and keeps its own
// value.
void GameAchievementManager::SetTargets(const AchievementRecord& record) {
  AchievementExpertPoint = record.ExpertPoint;
  AchievementDaredevilPoint = record.DaredevilPoint;
  AchievementReviveMasterPoint = record.ReviveMasterPoint;
  AchievementTailorPoint = record.TailorPoint;
  ExpertId = record.ExpertId;
  DaredevilId = record.DaredevilId;
  ReviveMasterId = record.ReviveMasterId;
  TailorId = record.TailorId;
  DollCollectorId = record.DollCollectorId;
  LeaderboardMeritPointId = record.LeaderboardMeritPointId;
}

void GameAchievementManager::Report(const std::string& id, int32_t amount, int32_t target) {
  // With a target of 50, an amount of 50 reports while 49 and 51 do not.
  if (amount != target || id.empty()) return;
  engine::Log::Info("Achievement {} reached at {}", id, amount);
  engine::services::ServiceHub::GameServices().UnlockAchievement(id, [](bool) {});
}

void GameAchievementManager::UpdateAchievementExpert(int32_t amount) {
  Report(ExpertId, amount, AchievementExpertPoint);
}
void GameAchievementManager::UpdateAchievementDaredevil(int32_t amount) {
  Report(DaredevilId, amount, AchievementDaredevilPoint);
}
void GameAchievementManager::UpdateAchievementReviveMaster(int32_t amount) {
  Report(ReviveMasterId, amount, AchievementReviveMasterPoint);
}
void GameAchievementManager::UpdateAchievementTailor(int32_t amount) {
  Report(TailorId, amount, AchievementTailorPoint);
}
// The target here is the roster size, so DollCount must match the number of dolls that can be
// obtained.
void GameAchievementManager::UpdateAchievementDollCollector(int32_t amount) {
  Report(DollCollectorId, amount, DollCount);
}

void GameAchievementManager::PostHighScore(int32_t score) {
  if (LeaderboardMeritPointId.empty()) return;
  // The callback captures nothing, so it can run even after this object is gone.
  engine::services::ServiceHub::GameServices().ReportScore(
      LeaderboardMeritPointId, score, [](bool ok) {
        if (ok)
          engine::Log::Warning("High score posted");
        else
          engine::Log::Warning("Failed to post high score");
      });
}

void GameAchievementManager::ShowNoGooglePlay() {
  if (PopupInfo* popup = PopupNoGooglePlay.get()) popup->Show();
}

void GameAchievementManager::ShowAchievement() {
  auto& services = engine::services::ServiceHub::GameServices();
  // The screen is requested only when the player is signed in; either failure leads to the notice
  // below.
  if (services.IsAuthenticated() && services.ShowAchievementsUI()) {
    engine::Log::Warning("Show achievement");
    return;
  }
  engine::Log::Warning("Don't show achievement");
  ShowNoGooglePlay();
}

void GameAchievementManager::ShowLeaderboard() {
  auto& services = engine::services::ServiceHub::GameServices();
  if (services.IsAuthenticated() && services.ShowLeaderboardUI(LeaderboardMeritPointId)) {
    engine::Log::Warning("Show leaderboard");
    return;
  }
  engine::Log::Warning("Don't show leaderboard");
  ShowNoGooglePlay();
}

}  // namespace Velmo
