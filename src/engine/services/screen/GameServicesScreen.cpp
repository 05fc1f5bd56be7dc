/*
 * Turns unlocked achievements or leaderboard entries into rows and draws them as a panel with a
 * heading and a Back button. Both show methods join their entries with the stored display table,
 * fill a list of Row values and hand it to Build, which opens the screen, sizes the panel and
 * places the rows through AddRow. The table is read only while the rows are made, so it has to be
 * set before a show call to have an effect on it.
 */
#include "engine/services/screen/GameServicesScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <ctime>
#include <set>

namespace engine::services {
namespace {

// Design sizes (1080-pixel height): the panel fits inside a television's safe area.
// The panel's width; its height follows from the rows (at most 920, with MAX_ROWS of them).
constexpr float PANEL_WIDTH = 1440;
// Between the last row's step and the Back button. With five lines the panel is 200 + 540 + 30 +
// 52 + 96 = 918 high.
constexpr float LIST_GAP = 30;
// The room a "nothing yet" line takes.
constexpr int EMPTY_LINES = 2;
constexpr Vec2 ROW_SIZE{1300, 104};
// Measured down from the panel's top edge. It has to clear the subheading, which ends at 146 + 46
// = 192.
constexpr float ROWS_TOP = 200;
// Four more than a row's height, which leaves a thin gap between the bands.
constexpr float ROW_STEP = 108;
constexpr float ICON_SIZE = 88;
constexpr Vec2 BUTTON_SIZE{300, 96};
// Clear of the panel's edge stitching.
constexpr float BUTTON_BOTTOM = 52;
constexpr int TITLE_SIZE = 56;
constexpr int NAME_SIZE = 40;
constexpr int DETAIL_SIZE = 30;
constexpr int LEAD_SIZE = 48;
// A locked entry's picture shows through, dimmed.
constexpr float FAINT_ALPHA = 0.35f;

// The day something happened as the player's calendar has it: "4 Jan 2027".
std::string DayOf(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  // A time of zero or less, or one that cannot be converted, gives an empty day, so the row shows
  // no date.
  if (unixSeconds <= 0 || localtime_r(&t, &parts) == nullptr) return {};
  char text[32];
  if (!std::strftime(text, sizeof text, "%d %b %Y", &parts)) return {};
  std::string day(text);
  // "%d" pads with a zero: "04 Jan 2027" becomes "4 Jan 2027", while "14 Jan 2027" stays as it is.
  if (day.size() > 1 && day[0] == '0') day.erase(0, 1);
  return day;
}

// "{0} of {1}" with its blanks filled.
std::string Fill(std::string text, const std::string& first, const std::string& second) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", first},
                                    std::pair<std::string, std::string>{"{1}", second}}) {
    // The search goes on after the inserted value, so a value that holds the mark itself cannot
    // make this loop run forever. Every occurrence is filled, and a translation may put the blanks
    // in another order.
    for (auto at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

void Fix(GameObject* go, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  RectTransform* rect = go->rectTransform();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
}

// The index both names the row's objects and places it: row 2 hangs 200 + 2 * 108 = 416 below the
// panel's top.
void AddRow(Transform* panel, int index, const GameServicesScreen::Row& row) {
  const ServiceScreenLook& look = ServiceScreen::Look();
  const std::string stem = fmt::format("Row{}", index);
  GameObject* go =
      ServiceScreen::Place(stem, panel, {0.5f, 1}, {0.5f, 1},
                           {0, -ROWS_TOP - ROW_STEP * static_cast<float>(index)}, ROW_SIZE);
  // A darker band under each row keeps the lines apart on the cloth.
  auto* band = go->AddComponent<Image>();
  band->SetColor(look.BackdropColor.WithAlpha(0.35f));
  band->SetRaycastTarget(false);
  Transform* t = go->transform();

  // The running left edge of what comes next, in design units. A lead moves it from 20 to 120 and
  // a picture adds 88 + 28 more, so parts that are absent leave no hole.
  float left = 20;
  if (!row.Lead.empty()) {
    GameObject* lead = ServiceScreen::Place(stem + "LeadBox", t, {0, 0.5f}, {0, 0.5f}, {left, 0},
                                            {90, ROW_SIZE.y});
    ServiceScreen::AddText(stem + "Lead", lead->transform(), {0, 0}, {1, 1}, row.Lead, LEAD_SIZE,
                           TextAnchor::MiddleCenter, look.AccentColor, true);
    left += 100;
  }
  if (!row.Icon.empty()) {
    GameObject* icon = ServiceScreen::Place(stem + "Icon", t, {0, 0.5f}, {0, 0.5f}, {left, 0},
                                            {ICON_SIZE, ICON_SIZE});
    // The picture may be missing, in which case only the tint is skipped. The room for it is still
    // taken below, so the names stay in line.
    if (Image* picture = ServiceScreen::AddPicture(icon, row.Icon); picture && row.Faint)
      picture->SetColor(Color::White().WithAlpha(FAINT_ALPHA));
    if (row.Faint) {
      // Hung on the picture's lower right corner, sticking out 8 units to the right and below.
      GameObject* lock =
          ServiceScreen::Place(stem + "Lock", icon->transform(), {1, 0}, {1, 0}, {8, -8}, {48, 48});
      ServiceScreen::AddPicture(lock, look.LockedIcon);
    }
    left += ICON_SIZE + 28;
  }
  // Text boxes are placed by fractions of the row, so the edge is converted: with a lead and a
  // picture it is 236 / 1300, about 0.18.
  const float from = left / ROW_SIZE.x;
  const Color nameColor = row.Faint ? look.FaintColor : look.TitleColor;
  const Color detailColor = row.Faint ? look.FaintColor : look.BodyColor;
  // A name on its own is centred over the whole row height; with a detail line the two share it,
  // name above and detail below.
  if (row.Detail.empty()) {
    ServiceScreen::AddText(stem + "Name", t, {from, 0}, {0.70f, 1}, row.Name, NAME_SIZE,
                           TextAnchor::MiddleLeft, nameColor, true);
  } else {
    ServiceScreen::AddText(stem + "Name", t, {from, 0.48f}, {0.72f, 0.98f}, row.Name, NAME_SIZE,
                           TextAnchor::LowerLeft, nameColor, true);
    ServiceScreen::AddText(stem + "Detail", t, {from, 0.04f}, {0.72f, 0.50f}, row.Detail,
                           DETAIL_SIZE, TextAnchor::UpperLeft, detailColor);
  }
  ServiceScreen::AddText(stem + "Value", t, {0.72f, 0}, {0.98f, 1}, row.Value, DETAIL_SIZE + 4,
                         TextAnchor::MiddleRight, row.Faint ? look.FaintColor : look.AccentColor,
                         !row.Faint);
}

}  // namespace

// Unlocked rows keep the order of the list passed in; the locked ones follow in table order.
void GameServicesScreen::ShowAchievements(const std::vector<AchievementEntry>& unlocked) {
  std::vector<Row> rows;
  std::set<std::string> earned;
  for (const AchievementEntry& entry : unlocked) {
    earned.insert(entry.Id);
    Row row;
    if (const AchievementDisplay* shown = _table.FindAchievement(entry.Id)) {
      row.Name = shown->Name;
      row.Detail = shown->Description;
      row.Icon = shown->Icon;
    }
    // Reached both when the table lacks the id and when its entry has no name.
    if (row.Name.empty()) row.Name = ServiceScreen::Phrase("Achievement/" + entry.Id, entry.Id);
    row.Value = DayOf(entry.UnlockedAt);
    rows.push_back(std::move(row));
  }
  for (const AchievementDisplay& shown : _table.Achievements) {
    // The ids gathered above keep an earned achievement from being listed a second time as locked.
    if (earned.count(shown.Id)) continue;
    rows.push_back({"", shown.Icon, shown.Name.empty() ? shown.Id : shown.Name, shown.Description,
                    ServiceScreen::Phrase("Services/Locked", "Locked"), true});
  }
  std::string subtitle;
  if (!_table.Achievements.empty()) {
    std::size_t known = 0;
    // Only earned ids that the table knows are counted, so the first number cannot exceed the
    // second. An unlocked id outside the table still has its row but is not in the count.
    for (const AchievementDisplay& shown : _table.Achievements) known += earned.count(shown.Id);
    subtitle = Fill(ServiceScreen::Phrase("Services/UnlockedCount", "{0} of {1} unlocked"),
                    std::to_string(known), std::to_string(_table.Achievements.size()));
  }
  Build(ServiceScreen::Phrase("Services/AchievementsTitle", "Achievements"), subtitle, rows,
        ServiceScreen::Phrase("Services/NoAchievements", "No achievements yet"));
}

void GameServicesScreen::ShowLeaderboard(const std::string& leaderboardId,
                                         const std::vector<LeaderboardEntry>& entries) {
  // Null when the table has no such leaderboard; the rows then show rank, player and bare score,
  // and the subtitle is empty.
  const LeaderboardDisplay* shown = _table.FindLeaderboard(leaderboardId);
  std::vector<Row> rows;
  for (const LeaderboardEntry& entry : entries) {
    Row row;
    row.Lead = std::to_string(entry.Rank);
    row.Icon = shown ? shown->Icon : std::string();
    row.Name = entry.PlayerName;
    row.Value = std::to_string(entry.Score);
    // A score of 1200 with the score name "coins" reads "1200 coins".
    if (shown && !shown->ScoreName.empty()) row.Value += " " + shown->ScoreName;
    rows.push_back(std::move(row));
  }
  Build(ServiceScreen::Phrase("Services/LeaderboardTitle", "Leaderboard"),
        shown ? shown->Name : std::string(), rows,
        ServiceScreen::Phrase("Services/NoScores", "No scores yet"));
}

void GameServicesScreen::Build(const std::string& title, const std::string& subtitle,
                               const std::vector<Row>& rows, const std::string& emptyText) {
  const ServiceScreenLook& look = ServiceScreen::Look();
  // When the screen does not open, nothing is built.
  if (!_screen.Open("GameServicesScreen", look.DimColor)) return;
  // The panel holds what there is to show: a short list does not float in empty cloth.
  const bool overflow = rows.size() > static_cast<std::size_t>(MAX_ROWS);
  // On overflow the last line is given up for the "more" row. Eight rows show four and then "+4
  // more", while exactly five rows are all shown.
  const int shown = overflow ? MAX_ROWS - 1 : static_cast<int>(rows.size());
  const int lines = rows.empty() ? EMPTY_LINES : shown + (overflow ? 1 : 0);
  const float height =
      ROWS_TOP + ROW_STEP * static_cast<float>(lines) + LIST_GAP + BUTTON_BOTTOM + BUTTON_SIZE.y;
  GameObject* panel = ServiceScreen::Place("Panel", _screen.root(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0, 0}, {PANEL_WIDTH, height});
  ServiceScreen::AddPanel(panel);
  Transform* p = panel->transform();

  GameObject* heading =
      ServiceScreen::Place("Heading", p, {0.5f, 1}, {0.5f, 1}, {0, -40}, {PANEL_WIDTH - 240, 76});
  ServiceScreen::AddText("Title", heading->transform(), {0, 0}, {1, 1}, title, TITLE_SIZE,
                         TextAnchor::MiddleCenter, look.TitleColor, true);
  // Pivoted at its middle, so it spans 119 to 137, between the heading's end at 116 and the
  // subheading's start at 146.
  GameObject* seam = ServiceScreen::Place("Seam", p, {0.5f, 1}, {0.5f, 0.5f}, {0, -128}, {620, 18});
  ServiceScreen::AddPicture(seam, look.Seam);
  GameObject* under = ServiceScreen::Place("Subheading", p, {0.5f, 1}, {0.5f, 1}, {0, -146},
                                           {PANEL_WIDTH - 240, 46});
  ServiceScreen::AddText("Subtitle", under->transform(), {0, 0}, {1, 1}, subtitle, 30,
                         TextAnchor::MiddleCenter, look.FaintColor);

  if (rows.empty()) {
    // Stands where the rows would start and uses the first row's object names; the two never meet,
    // because this branch runs only without rows.
    GameObject* empty = ServiceScreen::Place("Row0", p, {0.5f, 1}, {0.5f, 1}, {0, -ROWS_TOP},
                                             {ROW_SIZE.x, ROW_STEP * EMPTY_LINES});
    ServiceScreen::AddText("Row0Name", empty->transform(), {0, 0}, {1, 1}, emptyText, NAME_SIZE,
                           TextAnchor::MiddleCenter, look.BodyColor);
  }
  for (int i = 0; i < shown; ++i) AddRow(p, i, rows[static_cast<std::size_t>(i)]);
  if (overflow) {
    Row more;
    more.Name = fmt::format("+{} {}", rows.size() - static_cast<std::size_t>(shown),
                            ServiceScreen::Phrase("Services/More", "more"));
    // Gives the line the faint text colour. It has no icon, so AddRow draws no lock for it.
    more.Faint = true;
    AddRow(p, shown, more);
  }

  Button* back = ServiceScreen::AddButton("BackButton", p, {0.5f, 0}, {0.5f, 0},
                                          ServiceScreen::Phrase("Services/Back", "Back"), 40,
                                          [this] { Close(); });
  // Sets the final position and size, with the button's bottom edge BUTTON_BOTTOM above the
  // panel's.
  Fix(back->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, BUTTON_BOTTOM}, BUTTON_SIZE);
  _back = back;
  _screen.Select(back);
  _screen.OnBackKey([this] { Close(); });
}

}  // namespace engine::services
