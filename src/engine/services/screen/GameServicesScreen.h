#pragma once

#include "engine/services/local/IGameServicesView.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace engine::services {

/// The local achievements and leaderboard screens: a panel in the game's
/// look with a title, a line under it, one row per entry (at most MAX_ROWS;
/// the last then says how many more) and a Back button, selected from the
/// start; the back key closes too.
///
/// Achievements come from the game's display table, in its order: the
/// unlocked ones first with the day each was earned, then the locked ones,
/// dimmed, each with its picture, name and how it is earned. An unlocked id
/// the table lacks shows the phrase "Achievement/" + id when the game's
/// localization table has one, else the id. A leaderboard row shows the
/// rank, the player and the score with the table's name for what it counts.
///
/// Phrases (fallback in brackets): "Services/AchievementsTitle"
/// [Achievements], "Services/UnlockedCount" [{0} of {1} unlocked],
/// "Services/Locked" [Locked], "Services/NoAchievements" [No achievements
/// yet], "Services/LeaderboardTitle" [Leaderboard], "Services/NoScores" [No
/// scores yet], "Services/More" [more], "Services/Back" [Back]. Main thread
/// only.
class GameServicesScreen final : public IGameServicesView {
 public:
  static constexpr int MAX_ROWS = 5;

  void SetDisplayTable(const GameServicesDisplayTable& table) override { _table = table; }
  void ShowAchievements(const std::vector<AchievementEntry>& unlocked) override;
  void ShowLeaderboard(const std::string& leaderboardId,
                       const std::vector<LeaderboardEntry>& entries) override;
  void Close() override { _screen.Close(); }

  bool IsOpen() const { return _screen.IsOpen(); }
  Button* backButton() const { return _back.get(); }

  /// One line of a list.
  struct Row {
    /// Before the picture (a rank); may be empty.
    std::string Lead;
    std::string Icon;
    std::string Name;
    std::string Detail;
    /// At the right end (a day, a score).
    std::string Value;
    /// Drawn dimmed (a locked achievement).
    bool Faint = false;
  };

 private:
  void Build(const std::string& title, const std::string& subtitle, const std::vector<Row>& rows,
             const std::string& emptyText);

  ServiceScreen _screen;
  GameServicesDisplayTable _table;
  Ref<Button> _back;
};

}  // namespace engine::services
