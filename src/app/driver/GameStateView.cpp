/*
 * Takes a snapshot of the running game and gives its values as text by name. The readers fill one
 * GameState in stages, from what exists on any screen to the run, the stored progress, the story,
 * the doll, the table and the sewing. Reading stops at the first stage whose objects are absent,
 * and the later fields keep their defaults. A single table of names, getters and descriptions then
 * serves the lookup by name, the name list, the help text and the JSON, so a new field needs a
 * member, a reader that fills it and a table row.
 */
#include "app/driver/GameStateView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/Manager.h"
#include "game/core/NavigationHelper.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/DollPartSewStringLine.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/narrative/PopupBridgingStory.h"
#include "game/narrative/PopupStory.h"
#include "game/narrative/StoryImageBatch.h"
#include "game/shell/SceneLoading.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/popup/PopupBase.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using namespace Velmo;

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// 2.0 gives "2" and 0.5 gives "0.500". Whole values of a billion or more, infinities and NaN fail
// the test and take the three-decimal format, so the cast to an integer stays in range.
std::string Number(float v) {
  // Whole values read as integers so conditions can compare them as written.
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  return fmt::format("{:.3f}", v);
}

// Keeps the list's order: "Arm" and "Leg" give "Arm,Leg", and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const auto& item : items) {
    if (!joined.empty()) joined += ',';
    joined += item;
  }
  return joined;
}

std::string Join(const std::vector<int>& ids) {
  std::string joined;
  // Appending in two steps also keeps GCC 12's -Wrestrict false alarm out of -O3 builds.
  for (int id : ids) {
    if (!joined.empty()) joined += ',';
    joined += std::to_string(id);
  }
  return joined;
}

// What is on screen whatever the scene: popups and the content error.
void ReadScreen(GameState& s) {
  s.TimeScale = engine::Time::timeScale();
  s.GameTime = engine::Time::time();
  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio)
    s.Tension = hub->Audio->GetTension();
  // A stack entry whose popup is gone still gets a placeholder, so the number of names equals the
  // stack's depth.
  for (const auto& popup : PopupBase::PopupStack())
    s.Popups.push_back(popup ? popup->gameObject()->name() : std::string("(destroyed)"));
  // Counted from the objects and not from the stack, so a popup that has left the stack counts for
  // as long as its content is active.
  for (const PopupBase* popup : engine::FindObjectsOfType<PopupBase>())
    if (popup->Content && popup->Content->activeInHierarchy()) ++s.PopupsShown;
  // Found by object name: renaming the canvas or its Message child would leave this field empty
  // without any error.
  for (const engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
    if (canvas->gameObject()->name() == "ContentErrorCanvas")
      if (engine::Transform* message = canvas->transform()->Find("Message"))
        if (auto* text = message->GetComponent<engine::Text>()) s.ContentError = text->text();
  s.LoadingShown = SceneLoading::IsUp();
}

void ReadRun(GameState& s, GameManager& game, GameStatusManager& status) {
  s.Screen = std::string(Name(status.GetCurrentScreen()));
  s.Paused = status.GetPause();
  s.GameOver = status.GetGameOverStatus();
  // Without a pause button, input reads as off.
  s.InputOn = status.GetPauseButton() && status.GetPauseButton()->IsOn;
  // The bar, the points and the difficulty are each checked on their own, so one that is absent
  // leaves only its own fields at their defaults.
  if (AngryBar* bar = status.AngryBar.get()) {
    s.Anger = bar->GetAngerAmount();
    s.AngerMax = bar->GetMaxAngerAmount();
  }
  if (GamePointManager* points = game.GetGamePointManager())
    s.MeritPoints = points->GetMeritPoint();
  if (GameDifficultyManager* difficulty = game.GetGameDifficultyManager())
    s.DifficultyLevel = difficulty->GetCurrentLevel();
  s.Revived = status.GetHasRevived();
  if (engine::EventSystem* events = NavigationHelper::CurrentEventSystem())
    if (engine::GameObject* selected = events->currentSelectedGameObject())
      s.Selected = selected->name();
}

void ReadProgress(GameState& s, GameManager& game) {
  if (GameDataManager* data = game.GetGameDataManager()) {
    s.SfxVolume = data->GetSfxVolume();
    s.BgmVolume = data->GetBgmVolume();
    // Copied in the stored order. ReadStoryAndTutorial uses the size of this list later.
    s.ObtainedDolls.assign(data->ObtainedDollsId.begin(), data->ObtainedDollsId.end());
    s.ReviveCounter = data->ReviveCounter;
    s.GameOverCounter = data->GameOverCounter;
    s.EndingUnlocked = data->EndingHasBeenUnlocked;
    s.EndingShown = data->EndingHasBeenShown;
  }
  if (GameDollsManager* dolls = game.GetGameDollsManager()) {
    s.NewDollThisRun = dolls->HasObtainedNewDoll;
    // Counts the whole roster except tutorial dolls, including dolls already obtained, so it is a
    // total and not what is left to find.
    for (const auto& doll : dolls->GetDolls())
      if (doll && !doll->IsTutorialDoll) ++s.DollsToCollect;
  }
}

// Reads the collection's size, so it comes after the progress.
void ReadStoryAndTutorial(GameState& s) {
  // The story on screen and its page, counted from 1 ("PopupOpeningStory:2").
  for (const PopupStory* story : engine::FindObjectsOfType<PopupStory>())
    if (story->Content && story->Content->activeInHierarchy()) {
      // CurrentIndex counts from 0, so index 1 reads as page 2. A bridging story on screen
      // overwrites this further down.
      s.StoryPage = story->gameObject()->name() + ":" + std::to_string(story->CurrentIndex + 1);
      s.StoryTyped = static_cast<int>(story->TypedCharacters());
      // A negative ShownImage means no picture is up, and the field stays empty. Index 2 in a
      // batch of 8 gives "3/8".
      if (const StoryImageBatch* batch = story->PageImageBatch(); batch && batch->ShownImage() >= 0)
        s.StoryImage = std::to_string(batch->ShownImage() + 1) + "/" +
                       std::to_string(batch->StoryImages.size());
    }
  // A bridging story is one page, told for the size of the collection.
  for (const PopupBridgingStory* story : engine::FindObjectsOfType<PopupBridgingStory>())
    if (story->Content && story->Content->activeInHierarchy())
      s.StoryPage = story->gameObject()->name() + ":" + std::to_string(s.ObtainedDolls.size());
  if (Manager* hub = engine::FindObjectOfType<Manager>(true); hub && hub->Tutorial)
    s.TutorialStep = hub->Tutorial->CurrentStep;
}

void ReadDoll(GameState& s, DollManager& doll) {
  s.DollId = doll.GetDollId();
  const std::string& name = doll.gameObject()->name();
  // rfind with position 0 tests only the start of the name: "DollRabbit" becomes "Rabbit", and a
  // name without the prefix is kept whole.
  s.DollKey = name.rfind("Doll", 0) == 0 ? name.substr(4) : name;
  const engine::Vec3 at = doll.transform()->localPosition();
  const bool moving = doll.LerpTransform && doll.LerpTransform->IsMoveOngoing;
  // True only for an unfinished doll at rest on its active spot. The thousandth of a unit allows
  // for rounding left by the slide, and z is not compared. The check for an ongoing move also
  // rules out a doll that merely passes through the spot.
  s.DollOnTable = !moving && !doll.GetIsDollDone() && std::fabs(at.x - doll.ActivePos.x) < 1e-3f &&
                  std::fabs(at.y - doll.ActivePos.y) < 1e-3f;
  // With no target part the field stays empty.
  if (DollPart* wanted = doll.GetCurrentTargetDollPart()) s.WantedPart = wanted->PartName;
}

// Screen pixels per design pixel: the 1920x1080 frame fitted into the screen.
float DesignFit() {
  const float w = static_cast<float>(engine::Screen::width()) / engine::Screen::DESIGN_WIDTH;
  const float h = static_cast<float>(engine::Screen::height()) / engine::Screen::DESIGN_HEIGHT;
  // The smaller ratio is the one that lets the whole frame fit: a 2560x1080 screen gives 1.33 and
  // 1, so the fit is 1.
  const float fit = std::min(w, h);
  // Callers divide by this, so a screen of zero size must not yield 0.
  return fit > 0 ? fit : 1.0f;
}

// How tall the doll stands on screen: its drawn figure (torn-off parts
// included) at the size it has on the table, or, for a doll whose roster
// gives no figure, the boxes of its body's and sewn-on parts' pictures.
float DollHeightOnScreen(BodyPartsManager& parts) {
  engine::Camera* camera = parts.GetCamera();
  // Height needs the camera's projection, so without one it is reported as 0.
  if (!camera) return 0;
  float low = 0, high = 0;
  bool any = false;
  // Projects a point from the given space to the screen and widens the low-high range to include
  // its y. The first point sets both ends; starting from 0 would stretch the range to the screen's
  // edge.
  auto take = [&](const engine::Transform* space, engine::Vec2 local) {
    const float y = camera->WorldToScreenPoint(space->TransformPoint({local.x, local.y, 0})).y;
    low = any ? std::min(low, y) : y;
    high = any ? std::max(high, y) : y;
    any = true;
  };
  const DollManager* doll = parts.DollManager.get();
  for (const auto& ref : parts.DollParts) {
    DollPart* part = ref.get();
    // Detached and hidden parts must not stretch the height, so only attached, active ones are
    // measured.
    if (!part || !part->IsAttached || !part->gameObject()->activeInHierarchy()) continue;
    // A high point above the low one is the sign that the roster gives a figure. Two equal points,
    // such as both zero, fall through to the picture boxes.
    if (doll && part->IsPartner && doll->FigureHigh.y > doll->FigureLow.y) {
      // The body's own space is the doll's picture, 100 pixels a unit.
      if (const engine::Transform* space = part->transform()->parent()) {
        // Dividing by 100 turns picture pixels into units: a figure 450 pixels tall spans 4.5
        // units before the transform's own scale.
        take(space, doll->FigureLow / 100.0f);
        take(space, doll->FigureHigh / 100.0f);
        // The figure already takes in the torn-off parts, so the parts that follow in the list
        // need no measuring.
        return (high - low) / DesignFit();
      }
    }
    const auto* renderer = part->GetComponent<engine::SpriteRenderer>();
    // A missing or disabled renderer counts as having no sprite, so parts that are not drawn add
    // nothing.
    const engine::Sprite* sprite =
        renderer && renderer->enabled() ? renderer->sprite().get() : nullptr;
    // Also guards the division below against a zero scale.
    if (!sprite || sprite->pixelsPerUnit() <= 0) continue;
    // A sprite 200 pixels wide at 100 pixels per unit is 2 units wide.
    const engine::Vec2 size = sprite->nativeSize() / sprite->pixelsPerUnit();
    const engine::Vec2 pivot = sprite->pivot();
    // Corners are taken relative to the pivot, a fraction of the size: with pivot 0.5 and width 2,
    // x runs from -1 to 1. All four are needed because on a rotated part any of them may be the
    // highest or lowest.
    for (const float fx : {0.0f, 1.0f})
      for (const float fy : {0.0f, 1.0f})
        take(part->transform(), {(fx - pivot.x) * size.x, (fy - pivot.y) * size.y});
  }
  // No measured point means no visible part, which also reads as 0.
  return any ? (high - low) / DesignFit() : 0;
}

void ReadTable(GameState& s, BodyPartsManager& parts) {
  SewingNeedle* needle = parts.GetSewingNeedle();
  if (needle && needle->gameObject()->activeInHierarchy()) {
    // An active needle scaled to zero width cannot be seen, so it counts as not shown. Its
    // position is still recorded.
    s.NeedleShown = needle->transform()->localScale().x != 0;
    s.NeedlePosition = needle->WorldPosition();
  }
  s.PartsAttached = parts.CalculateSumOfAttachedDollParts();
  // Only buttons that are active and hold a part count as offered; the rest of the list is passed
  // over.
  for (const auto& button : parts.DollPartButtonsRef)
    if (button && button->gameObject()->activeInHierarchy() && button->GetDollPart()) {
      s.OfferedParts.push_back(button->GetDollPart()->PartName);
      engine::Vec2 corners[4];
      engine::RectTransformUtility::GetScreenCorners(button->gameObject()->rectTransform(),
                                                     corners);
      // Corners 0-1 and 1-2 are two adjoining sides, so the smaller distance is the button's short
      // side, even if it is rotated. Dividing by the fit gives design pixels: 120 by 90 on screen
      // at a fit of 1.5 gives 60.
      const float side = std::min(engine::Vec2::Distance(corners[0], corners[1]),
                                  engine::Vec2::Distance(corners[1], corners[2])) /
                         DesignFit();
      // Zero means no button has been measured yet, so the first one sets the value and later ones
      // can only lower it.
      s.PartSize = s.PartSize > 0 ? std::min(s.PartSize, side) : side;
    }
  s.DollHeight = DollHeightOnScreen(parts);
  if (needle) s.PointUnderNeedle = needle->PeekOverlap();
}

// The part being sewn, its laid-out points and what a press would do.
void ReadSewing(GameState& s, BodyPartsManager& parts, DollPartGameplay& gameplay) {
  // This is the part the body manager names as current. The wound below is read from the object
  // the gameplay hangs under, and the two can differ when parts share one wound.
  if (DollPart* sewing = parts.GetCurrentDollPart()) s.PartBeingSewn = sewing->PartName;
  if (engine::Transform* owner = gameplay.transform()->parent())
    if (auto* part = owner->GetComponent<DollPart>()) s.WoundBeingSewn = part->PartName;
  // Fills the snapshot's own list through the reference.
  gameplay.GetAcceptedPointIds(s.AcceptedPoints);
  s.PointsSewn = gameplay.sewPointCounter;
  // Goes by each line's own active flag, so lines that are present but switched off are not
  // counted.
  for (const auto& line : gameplay.SewStringLinesRef)
    if (line && line->gameObject()->activeSelf()) ++s.LinesDrawn;
  SewingNeedle* needle = parts.GetSewingNeedle();
  // Every condition must hold: points laid out, button enabled, needle present and active, and no
  // success animation running. The null test has to come before the needle is used.
  s.SewReady = gameplay.IsLaidOut() && parts.SewButtonIsInteractable && needle &&
               needle->gameObject()->activeInHierarchy() && !needle->IsPlayingSuccess();
  engine::Vec2 due{};
  // The call writes the position through its last argument and reports whether it has one. Index
  // and position are stored together only on success, so a due index does not appear without its
  // point.
  if (gameplay.GetLaidOutPointPosition(gameplay.GetTargetPointId(), due)) {
    s.DuePointIndex = gameplay.GetTargetPointId();
    s.DuePoint = due;
  }
}

std::string Int(int v) {
  return std::to_string(v);
}

// The one list of the fields: names, values and meanings come from here.
constexpr StateField FIELDS[] = {
    {"screen", [](const GameState& s) { return s.Screen; },
     "MainMenu, MainGame, Gallery or Option; empty outside the game scene"},
    {"loading", [](const GameState& s) { return Bool(s.LoadingShown); },
     "the loading screen is up, over whatever screen says"},
    {"popups", [](const GameState& s) { return Join(s.Popups); },
     "open popups by object name, bottom first, comma-separated"},
    {"popupcount", [](const GameState& s) { return std::to_string(s.Popups.size()); },
     "how many popups are open"},
    {"shown", [](const GameState& s) { return Int(s.PopupsShown); },
     "popups on screen, closing ones too; taps reach the game at 0"},
    {"paused", [](const GameState& s) { return Bool(s.Paused); }, "the game is paused"},
    {"gameover", [](const GameState& s) { return Bool(s.GameOver); }, "a game over is in progress"},
    {"input", [](const GameState& s) { return Bool(s.InputOn); }, "gameplay input is taken"},
    {"timescale", [](const GameState& s) { return Number(s.TimeScale); }, "the game clock's speed"},
    {"gametime", [](const GameState& s) { return Number(static_cast<float>(s.GameTime)); },
     "game seconds since start-up (stands still while paused)"},
    {"doll", [](const GameState& s) { return Int(s.DollId); }, "the doll's id, -1 for none"},
    {"dollkey", [](const GameState& s) { return s.DollKey; }, "the doll's name without \"Doll\""},
    {"ontable", [](const GameState& s) { return Bool(s.DollOnTable); },
     "the doll has finished sliding onto the table"},
    {"wanted", [](const GameState& s) { return s.WantedPart; }, "the part the clue asks for"},
    {"sewing", [](const GameState& s) { return s.PartBeingSewn; }, "the part being sewn"},
    {"needle", [](const GameState& s) { return Bool(s.NeedleShown); }, "the needle is shown"},
    {"needle.x", [](const GameState& s) { return Number(s.NeedlePosition.x); },
     "the needle's world position"},
    {"needle.y", [](const GameState& s) { return Number(s.NeedlePosition.y); },
     "the needle's world position"},
    {"due", [](const GameState& s) { return Int(s.DuePointIndex); },
     "the sew point the next press must hit, -1 when none is due"},
    {"due.x", [](const GameState& s) { return Number(s.DuePoint.x); },
     "the due point's world position"},
    {"due.y", [](const GameState& s) { return Number(s.DuePoint.y); },
     "the due point's world position"},
    {"under", [](const GameState& s) { return Int(s.PointUnderNeedle); },
     "the sew point under the needle now, -1 for none"},
    {"accepted", [](const GameState& s) { return Join(s.AcceptedPoints); },
     "the unsewn points a press would sew now, comma-separated"},
    {"sewready", [](const GameState& s) { return Bool(s.SewReady); },
     "a press would be judged now"},
    {"sewn", [](const GameState& s) { return Int(s.PointsSewn); }, "points sewn on this part"},
    {"lines", [](const GameState& s) { return Int(s.LinesDrawn); }, "thread lines drawn"},
    {"offered", [](const GameState& s) { return Join(s.OfferedParts); },
     "parts offered as buttons (tap @PartButtonHead), comma-separated"},
    {"attached", [](const GameState& s) { return Int(s.PartsAttached); },
     "the doll's attached parts"},
    {"anger", [](const GameState& s) { return Int(s.Anger); }, "the anger bar's amount"},
    {"angermax", [](const GameState& s) { return Int(s.AngerMax); }, "the anger bar's maximum"},
    {"merit", [](const GameState& s) { return Int(s.MeritPoints); }, "merit points"},
    {"level", [](const GameState& s) { return Int(s.DifficultyLevel); }, "the difficulty level"},
    {"story", [](const GameState& s) { return s.StoryPage; },
     "story and page (PopupOpeningStory:2; a bridging story: the collection's size)"},
    {"tutorial", [](const GameState& s) { return Int(s.TutorialStep); }, "the tutorial's step"},
    {"sfx", [](const GameState& s) { return Number(s.SfxVolume); }, "the sound effects' volume"},
    {"bgm", [](const GameState& s) { return Number(s.BgmVolume); }, "the music's volume"},
    {"tension", [](const GameState& s) { return Number(s.Tension); },
     "the music's tension layer, a share of the music's volume (0 to 1)"},
    {"scene", [](const GameState& s) { return Bool(s.GameSceneLoaded); },
     "the game scene is loaded"},
    {"obtained", [](const GameState& s) { return Join(s.ObtainedDolls); },
     "the collection's doll ids in the order obtained, comma-separated"},
    {"collect", [](const GameState& s) { return Int(s.DollsToCollect); },
     "dolls there are to collect (not the tutorial's)"},
    {"newdoll", [](const GameState& s) { return Bool(s.NewDollThisRun); },
     "a new doll came in this run"},
    {"revived", [](const GameState& s) { return Bool(s.Revived); },
     "the run's one revive has been asked for"},
    {"revives", [](const GameState& s) { return Int(s.ReviveCounter); }, "the stored revive count"},
    {"gameovers", [](const GameState& s) { return Int(s.GameOverCounter); },
     "the stored game-over count"},
    {"ending", [](const GameState& s) { return Bool(s.EndingUnlocked); }, "the ending is unlocked"},
    {"endingshown", [](const GameState& s) { return Bool(s.EndingShown); },
     "the ending has been seen to its end"},
    {"selected", [](const GameState& s) { return s.Selected; },
     "the remote's selection by object name, empty for none"},
    {"dollheight", [](const GameState& s) { return Number(std::round(s.DollHeight)); },
     "how tall the doll stands on screen, design pixels of the 1920x1080 frame"},
    {"partsize", [](const GameState& s) { return Number(std::round(s.PartSize)); },
     "the shorter side of the smallest offered part button, the same units"},
    {"wound", [](const GameState& s) { return s.WoundBeingSewn; },
     "the part whose wound is laid out (the siamese twins share one)"},
    {"contenterror", [](const GameState& s) { return s.ContentError; },
     "the content error screen's message"},
    {"storyimage", [](const GameState& s) { return s.StoryImage; },
     "the picture of a page's fading sequence shown and its length (3/8); Next waits for the last"},
    {"typed", [](const GameState& s) { return Int(s.StoryTyped); },
     "characters of the story page's text on screen so far"},
};

}  // namespace

// Builds a fresh snapshot on each call and keeps nothing between calls, so a caller that waits for
// a change must read again. It searches the scene's objects several times, which makes one shared
// snapshot cheaper than a read per value.
GameState ReadGameState() {
  GameState s;
  // Runs before the scene checks, so popups, loading and content errors are reported outside the
  // game scene too.
  ReadScreen(s);
  // Look the scene's objects up without creating any (GetInstance would).
  auto* game = engine::FindObjectOfType<GameManager>(true);
  auto* status = game ? game->GetGameStatusManager() : nullptr;
  // Covers both a missing game manager and one without a status manager. The scene flag then keeps
  // its default.
  if (!status) return s;
  s.GameSceneLoaded = true;
  ReadRun(s, *game, *status);
  // Has to run before the story reader, which prints the number of obtained dolls as a bridging
  // story's page.
  ReadProgress(s, *game);
  ReadStoryAndTutorial(s);

  DollManager* doll = status->GetCurrentDoll();
  // An inactive doll is treated like none, so the doll, table and sewing fields all stay at their
  // defaults.
  if (!doll || !doll->gameObject()->activeInHierarchy()) return s;
  ReadDoll(s, *doll);
  BodyPartsManager* parts = doll->GetBodyPartsManager();
  if (!parts) return s;
  ReadTable(s, *parts);
  // The sewing fields are filled only while the body manager has a gameplay object. Otherwise the
  // table's values stand alone.
  if (DollPartGameplay* gameplay = parts->GetDollPartGameplay()) ReadSewing(s, *parts, *gameplay);
  return s;
}

// The span points into a constant table with static lifetime, so callers may keep it.
std::span<const StateField> StateFields() {
  return FIELDS;
}

// Built on the first call and then reused. The table is constant, so the list cannot go stale, and
// the returned reference stays valid.
const std::vector<std::string>& StateValueNames() {
  static const std::vector<std::string> NAMES = [] {
    std::vector<std::string> out;
    for (const StateField& field : FIELDS) out.emplace_back(field.Name);
    return out;
  }();
  return NAMES;
}

// The name must match exactly, case included. An empty optional means there is no such field,
// while a known field without a value gives an empty string, as "wanted" does when there is no
// doll.
std::optional<std::string> StateValue(const GameState& s, const std::string& name) {
  for (const StateField& field : FIELDS)
    if (field.Name == name) return field.Value(s);
  return std::nullopt;
}

std::string StateFieldsText() {
  size_t width = 0;
  // A first pass finds the longest name so that the descriptions line up. With "contenterror" as
  // the longest, at 12 characters, each description starts after 14 columns.
  for (const StateField& field : FIELDS) width = std::max(width, field.Name.size());
  std::string text;
  for (const StateField& field : FIELDS)
    text += fmt::format("{:<{}}  {}\n", field.Name, width, field.Description);
  return text;
}

// Every value is written as a JSON string, numbers and flags included, such as "paused":"true".
// The texts must be valid UTF-8, because dump throws on anything else.
std::string Describe(const GameState& s) {
  // The ordered variant keeps the table's order; the plain json type would sort the keys.
  nlohmann::ordered_json j;
  // Names in the table must be unique: a repeated one would overwrite the earlier value here,
  // while StateValue would return the first.
  for (const StateField& field : FIELDS) j[std::string(field.Name)] = field.Value(s);
  return j.dump();
}

}  // namespace app
