/*
 * Turns achievement or leaderboard entries into plain text rows and lays them out on a full-screen
 * overlay. Both Show methods only prepare strings; Build does the drawing, the row limit and the
 * ways out. Each call to Build opens the overlay afresh, so showing one list replaces the other.
 */
#include "engine/services/screen/GameServicesScreen.h"

#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <ctime>

namespace engine::services {
namespace {

const Color BACKDROP{0.06f, 0.05f, 0.07f, 0.97f};
const Color TITLE_COLOR{0.95f, 0.92f, 0.88f, 1.0f};
const Color ROW_COLOR{0.85f, 0.83f, 0.80f, 1.0f};

// The unlock day as the player's calendar has it, "2024-05-31".
std::string DayOf(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  // A time that can't be converted gives an empty string, and the row is then shown without a day.
  if (localtime_r(&t, &parts) == nullptr) return {};
  // "2024-05-31" needs 11 characters with its terminator. If a year were too long to fit, strftime
  // would return 0 and the day would be left out.
  char text[16];
  return std::strftime(text, sizeof text, "%Y-%m-%d", &parts) ? std::string(text) : std::string();
}

}  // namespace

void GameServicesScreen::ShowAchievements(const std::vector<AchievementEntry>& unlocked) {
  std::vector<std::string> rows;
  for (const AchievementEntry& entry : unlocked) {
    // The id doubles as the fallback, so an achievement without a phrase still gets a readable
    // row.
    std::string row = ServiceScreen::Phrase("Achievement/" + entry.Id, entry.Id);
    const std::string day = DayOf(entry.UnlockedAt);
    if (!day.empty()) row += "   " + day;
    rows.push_back(std::move(row));
  }
  Build(ServiceScreen::Phrase("Services/AchievementsTitle", "Achievements"), rows,
        ServiceScreen::Phrase("Services/NoAchievements", "No achievements yet"));
}

void GameServicesScreen::ShowLeaderboard(const std::string&,
                                         const std::vector<LeaderboardEntry>& entries) {
  std::vector<std::string> rows;
  // Rows keep the order and the ranks they arrive with; nothing is sorted or renumbered here.
  for (const LeaderboardEntry& entry : entries)
    rows.push_back(std::to_string(entry.Rank) + ".  " + entry.PlayerName + "   " +
                   std::to_string(entry.Score));
  Build(ServiceScreen::Phrase("Services/LeaderboardTitle", "Leaderboard"), rows,
        ServiceScreen::Phrase("Services/NoScores", "No scores yet"));
}

void GameServicesScreen::Build(const std::string& title, const std::vector<std::string>& rows,
                               const std::string& emptyText) {
  // Without a running engine there is no root to build under, so nothing is added.
  if (!_screen.Open("GameServicesScreen", BACKDROP)) return;
  Transform* root = _screen.root();
  ServiceScreen::AddText("Title", root, {0.1f, 0.82f}, {0.9f, 0.94f}, title, 72,
                         TextAnchor::MiddleCenter, TITLE_COLOR);

  // Rows stack down from under the title, each a tenth of the list's height.
  constexpr float TOP = 0.78f;
  // Row 0 spans 0.728 to 0.78 of the screen height. The "more" line, row 10, spans 0.208 to 0.26,
  // which clears the Back button's top at 0.15. Check this again when changing MAX_ROWS or ROW.
  constexpr float ROW = 0.052f;
  int shown = 0;
  auto addRow = [&](const std::string& text) {
    const float top = TOP - ROW * static_cast<float>(shown);
    ServiceScreen::AddText(fmt::format("Row{}", shown), root, {0.15f, top - ROW}, {0.85f, top},
                           text, 36, TextAnchor::MiddleLeft, ROW_COLOR);
    ++shown;
  };
  if (rows.empty()) addRow(emptyText);
  for (std::size_t i = 0; i < rows.size() && shown < MAX_ROWS; ++i) addRow(rows[i]);
  // With 13 rows, ten are shown and then "+3 more". The check also keeps the unsigned subtraction
  // from wrapping below zero.
  if (rows.size() > static_cast<std::size_t>(MAX_ROWS))
    addRow(fmt::format("+{} {}", rows.size() - MAX_ROWS,
                       ServiceScreen::Phrase("Services/More", "more")));

  Button* back = ServiceScreen::AddButton("BackButton", root, {0.42f, 0.07f}, {0.58f, 0.15f},
                                          ServiceScreen::Phrase("Services/Back", "Back"), 40,
                                          [this] { Close(); });
  // Kept for backButton().
  _back = back;
  _screen.Select(back);
  _screen.OnBackKey([this] { Close(); });
}

}  // namespace engine::services
