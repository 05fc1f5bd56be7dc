#pragma once

#include "engine/services/local/IGameServicesView.h"

#include <string>
#include <vector>

namespace engine::services {

/// Game-services screens with nothing on screen: they keep what they were
/// asked to show, for headless runs and tests. Main thread only.
class HeadlessGameServicesView final : public IGameServicesView {
 public:
  enum class Screen { None, Achievements, Leaderboard };

  void ShowAchievements(const std::vector<AchievementEntry>& unlocked) override {
    _screen = Screen::Achievements;
    _achievements = unlocked;
  }
  void ShowLeaderboard(const std::string& leaderboardId,
                       const std::vector<LeaderboardEntry>& entries) override {
    _screen = Screen::Leaderboard;
    _leaderboardId = leaderboardId;
    _entries = entries;
  }
  void Close() override { _screen = Screen::None; }

  Screen Shown() const { return _screen; }
  const std::vector<AchievementEntry>& Achievements() const { return _achievements; }
  const std::string& LeaderboardId() const { return _leaderboardId; }
  const std::vector<LeaderboardEntry>& Entries() const { return _entries; }

 private:
  Screen _screen = Screen::None;
  std::vector<AchievementEntry> _achievements;
  std::string _leaderboardId;
  std::vector<LeaderboardEntry> _entries;
};

}  // namespace engine::services
