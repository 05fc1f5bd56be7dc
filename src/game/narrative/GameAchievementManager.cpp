/*
 * Turns the player's running counts into achievement unlocks and leaderboard scores, and describes
 * both to the game services for display. The ids and most targets come from the narrative data
 * through `SetTargets`, which has to run before anything is reported or the display table is
 * handed over. Each count update goes through `Report`, which compares it with its target. An
 * empty id switches off its achievement's entry and unlock.
 */
#include "game/narrative/GameAchievementManager.h"

#include "engine/core/Log.h"
#include "engine/services/IGameServices.h"
#include "engine/services/ServiceHub.h"
#include "game/narrative/NarrativeData.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"

#include <string>

namespace Velmo {
namespace {

// A phrase's text with its "{0}" filled in by the achievement's target.
std::string WithTarget(std::string text, int32_t target) {
  const std::string value = std::to_string(target);
  // Replaces each "{0}" and resumes the search behind the inserted number. With target 25, "Sew
  // {0} of {0}" matches at 4, and the next search starts at 6.
  for (auto at = text.find("{0}"); at != std::string::npos;
       at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

}  // namespace

// `DollCount`, the doll collector's target, is not part of this copy and keeps its value.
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

engine::services::GameServicesDisplayTable GameAchievementManager::DisplayTable() const {
  engine::services::GameServicesDisplayTable table;
  auto add = [&table](const std::string& id, const std::string& name, const std::string& info,
                      int32_t target, const char* icon) {
    // An achievement without an id can't be unlocked, so it is not listed either.
    if (id.empty()) return;
    table.Achievements.push_back(
        {id, name, WithTarget(info, target), std::string("Sprite/services/") + icon});
  };
  // In the order a player tends to earn them.
  add(TailorId, Phrase::Get("Achievement/Tailor"), Phrase::Get("Achievement/Tailor/Info"),
      AchievementTailorPoint, "AchievementTailor");
  add(ExpertId, Phrase::Get("Achievement/Expert"), Phrase::Get("Achievement/Expert/Info"),
      AchievementExpertPoint, "AchievementExpert");
  add(DollCollectorId, Phrase::Get("Achievement/DollCollector"),
      Phrase::Get("Achievement/DollCollector/Info"), DollCount, "AchievementDollCollector");
  add(ReviveMasterId, Phrase::Get("Achievement/ReviveMaster"),
      Phrase::Get("Achievement/ReviveMaster/Info"), AchievementReviveMasterPoint,
      "AchievementReviveMaster");
  add(DaredevilId, Phrase::Get("Achievement/Daredevil"), Phrase::Get("Achievement/Daredevil/Info"),
      AchievementDaredevilPoint, "AchievementDaredevil");
  if (!LeaderboardMeritPointId.empty())
    table.Leaderboards.push_back({LeaderboardMeritPointId, Phrase::Get("Leaderboard/MeritPoint"),
                                  Phrase::Get("Leaderboard/MeritPoint/Score"),
                                  "Sprite/game/MeritIcon"});
  return table;
}

// The table is built from the ids, targets and phrases as they are at this call; after a change to
// them it has to be handed over again.
void GameAchievementManager::HandDisplayTable() const {
  engine::services::ServiceHub::GameServices().SetDisplayTable(DisplayTable());
}

void GameAchievementManager::Report(const std::string& id, int32_t amount, int32_t target) {
  // Only an exact match unlocks: with a target of 50, both 49 and 51 do nothing. Callers therefore
  // have to report a count at the moment it reaches the target, not just a later total.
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
void GameAchievementManager::UpdateAchievementDollCollector(int32_t amount) {
  Report(DollCollectorId, amount, DollCount);
}

void GameAchievementManager::PostHighScore(int32_t score) {
  // Without a leaderboard id there is nowhere to post, so the score is dropped. Otherwise the
  // outcome is only logged, with no retry from here.
  if (LeaderboardMeritPointId.empty()) return;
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
  // The order matters: the services are asked to open their screen only when the player is signed
  // in. Not being signed in and a screen that fails to open both end in the popup.
  if (services.IsAuthenticated() && services.ShowAchievementsUI()) {
    engine::Log::Warning("Show achievement");
    return;
  }
  engine::Log::Warning("Don't show achievement");
  ShowNoGooglePlay();
}

void GameAchievementManager::ShowLeaderboard() {
  auto& services = engine::services::ServiceHub::GameServices();
  // Same fallback as for the achievements, with the merit point board as the one to open.
  if (services.IsAuthenticated() && services.ShowLeaderboardUI(LeaderboardMeritPointId)) {
    engine::Log::Warning("Show leaderboard");
    return;
  }
  engine::Log::Warning("Don't show leaderboard");
  ShowNoGooglePlay();
}

}  // namespace Velmo
