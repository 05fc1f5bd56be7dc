#pragma once

#include "engine/services/local/IGameServicesView.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace engine::services {

/// The local achievements and leaderboard screens: a title, one line per
/// entry (at most MAX_ROWS, then a line saying how many more), and a Back
/// button, selected from the start; the back key closes too.
///
/// An achievement shows the phrase "Achievement/" + its id when the game's
/// localization table has one, else the id. Phrases (fallback in brackets):
/// "Services/AchievementsTitle" [Achievements], "Services/NoAchievements"
/// [No achievements yet], "Services/LeaderboardTitle" [Leaderboard],
/// "Services/NoScores" [No scores yet], "Services/More" [more],
/// "Services/Back" [Back]. Main thread only.
class GameServicesScreen final : public IGameServicesView {
 public:
  static constexpr int MAX_ROWS = 10;

  void ShowAchievements(const std::vector<AchievementEntry>& unlocked) override;
  void ShowLeaderboard(const std::string& leaderboardId,
                       const std::vector<LeaderboardEntry>& entries) override;
  void Close() override { _screen.Close(); }

  bool IsOpen() const { return _screen.IsOpen(); }
  Button* backButton() const { return _back.get(); }

 private:
  void Build(const std::string& title, const std::vector<std::string>& rows,
             const std::string& emptyText);

  ServiceScreen _screen;
  Ref<Button> _back;
};

}  // namespace engine::services
