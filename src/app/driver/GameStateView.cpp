#include "app/driver/GameStateView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Manager.h"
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
#include "game/tutorial/TutorialManager.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/navigation/NavigationHelper.h"
#include "game/ui/popup/PopupBase.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace {

std::string Bool(bool b) {
  return b ? "true" : "false";
}

std::string Number(float v) {
  // Whole values read as integers so conditions can compare them as written.
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  return fmt::format("{:.3f}", v);
}

}  // namespace

GameState ReadGameState() {
  using namespace Velmo;
  GameState s;
  s.TimeScale = engine::Time::timeScale();
  s.GameTime = engine::Time::time();
  for (const auto& popup : PopupBase::PopupStack())
    s.Popups.push_back(popup ? popup->gameObject()->name() : std::string("(destroyed)"));
  for (const PopupBase* popup : engine::FindObjectsOfType<PopupBase>())
    if (popup->Content && popup->Content->activeInHierarchy()) ++s.PopupsShown;
  for (const engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
    if (canvas->gameObject()->name() == "ContentErrorCanvas")
      if (engine::Transform* message = canvas->transform()->Find("Message"))
        if (auto* text = message->GetComponent<engine::Text>()) s.ContentError = text->text();
  // Look the scene's objects up without creating any (GetInstance would).
  auto* game = engine::FindObjectOfType<GameManager>(true);
  auto* status = game ? game->GetGameStatusManager() : nullptr;
  if (!status) return s;
  s.GameSceneLoaded = true;
  s.Screen = std::string(Name(status->GetCurrentScreen()));
  s.Paused = status->GetPause();
  s.GameOver = status->GetGameOverStatus();
  s.InputOn = status->GetPauseButton() && status->GetPauseButton()->IsOn;
  if (AngryBar* bar = status->AngryBar.get()) {
    s.Anger = bar->GetAngerAmount();
    s.AngerMax = bar->GetMaxAngerAmount();
  }
  if (GamePointManager* points = game->GetGamePointManager())
    s.MeritPoints = points->GetMeritPoint();
  if (GameDifficultyManager* difficulty = game->GetGameDifficultyManager())
    s.DifficultyLevel = difficulty->GetCurrentLevel();
  if (GameDataManager* data = game->GetGameDataManager()) {
    s.SfxVolume = data->GetSfxVolume();
    s.BgmVolume = data->GetBgmVolume();
    s.ObtainedDolls.assign(data->ObtainedDollsId.begin(), data->ObtainedDollsId.end());
    s.ReviveCounter = data->ReviveCounter;
    s.GameOverCounter = data->GameOverCounter;
    s.EndingUnlocked = data->EndingHasBeenUnlocked;
    s.EndingShown = data->EndingHasBeenShown;
  }
  if (GameDollsManager* dolls = game->GetGameDollsManager()) {
    s.NewDollThisRun = dolls->HasObtainedNewDoll;
    for (const auto& doll : dolls->GetDolls())
      if (doll && !doll->IsTutorialDoll) ++s.DollsToCollect;
  }
  s.Revived = status->GetHasRevived();
  if (engine::EventSystem* events = NavigationHelper::CurrentEventSystem())
    if (engine::GameObject* selected = events->currentSelectedGameObject())
      s.Selected = selected->name();
  // The story on screen and its page, counted from 1 ("PopupOpeningStory:2").
  for (const PopupStory* story : engine::FindObjectsOfType<PopupStory>())
    if (story->Content && story->Content->activeInHierarchy()) {
      s.StoryPage = story->gameObject()->name() + ":" + std::to_string(story->CurrentIndex + 1);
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

  DollManager* doll = status->GetCurrentDoll();
  if (!doll || !doll->gameObject()->activeInHierarchy()) return s;
  s.DollId = doll->GetDollId();
  const std::string& name = doll->gameObject()->name();
  s.DollKey = name.rfind("Doll", 0) == 0 ? name.substr(4) : name;
  const engine::Vec3 at = doll->transform()->localPosition();
  const bool moving = doll->LerpTransform && doll->LerpTransform->IsMoveOngoing;
  s.DollOnTable = !moving && !doll->GetIsDollDone() &&
                  std::fabs(at.x - doll->ActivePos.x) < 1e-3f &&
                  std::fabs(at.y - doll->ActivePos.y) < 1e-3f;
  if (DollPart* wanted = doll->GetCurrentTargetDollPart()) s.WantedPart = wanted->PartName;
  BodyPartsManager* parts = doll->GetBodyPartsManager();
  if (!parts) return s;
  DollPartGameplay* gameplay = parts->GetDollPartGameplay();
  if (gameplay) {
    if (DollPart* sewing = parts->GetCurrentDollPart()) s.PartBeingSewn = sewing->PartName;
    if (engine::Transform* owner = gameplay->transform()->parent())
      if (auto* part = owner->GetComponent<DollPart>()) s.WoundBeingSewn = part->PartName;
  }
  if (SewingNeedle* needle = parts->GetSewingNeedle();
      needle && needle->gameObject()->activeInHierarchy()) {
    s.NeedleShown = needle->transform()->localScale().x != 0;
    s.NeedlePosition = needle->WorldPosition();
  }
  s.PartsAttached = parts->CalculateSumOfAttachedDollParts();
  for (const auto& button : parts->DollPartButtonsRef)
    if (button && button->gameObject()->activeInHierarchy() && button->GetDollPart())
      s.OfferedParts.push_back(button->GetDollPart()->PartName);
  if (SewingNeedle* needle = parts->GetSewingNeedle()) s.PointUnderNeedle = needle->PeekOverlap();
  if (gameplay) {
    gameplay->GetAcceptedPointIds(s.AcceptedPoints);
    s.PointsSewn = gameplay->sewPointCounter;
    for (const auto& line : gameplay->SewStringLinesRef)
      if (line && line->gameObject()->activeSelf()) ++s.LinesDrawn;
    SewingNeedle* needle = parts->GetSewingNeedle();
    s.SewReady = gameplay->IsLaidOut() && parts->SewButtonIsInteractable && needle &&
                 needle->gameObject()->activeInHierarchy() && !needle->IsPlayingSuccess();
  }
  if (gameplay) {
    engine::Vec2 due{};
    if (gameplay->GetLaidOutPointPosition(gameplay->GetTargetPointId(), due)) {
      s.DuePointIndex = gameplay->GetTargetPointId();
      s.DuePoint = due;
    }
  }
  return s;
}

const std::vector<std::string>& StateValueNames() {
  static const std::vector<std::string> names{
      "screen",    "popups",      "popupcount", "shown",   "paused",       "gameover",  "input",
      "timescale", "gametime",    "doll",       "dollkey", "ontable",      "wanted",    "sewing",
      "needle",    "needle.x",    "needle.y",   "due",     "due.x",        "due.y",     "under",
      "accepted",  "sewready",    "sewn",       "lines",   "offered",      "attached",  "anger",
      "angermax",  "merit",       "level",      "story",   "tutorial",     "sfx",       "bgm",
      "scene",     "obtained",    "collect",    "newdoll", "revived",      "revives",   "gameovers",
      "ending",    "endingshown", "selected",   "wound",   "contenterror", "storyimage"};
  return names;
}

std::optional<std::string> StateValue(const GameState& s, const std::string& name) {
  if (name == "scene") return Bool(s.GameSceneLoaded);
  if (name == "screen") return s.Screen;
  if (name == "popups") {
    std::string joined;
    for (const auto& p : s.Popups) joined += (joined.empty() ? "" : ",") + p;
    return joined;
  }
  if (name == "popupcount") return std::to_string(s.Popups.size());
  if (name == "shown") return std::to_string(s.PopupsShown);
  if (name == "paused") return Bool(s.Paused);
  if (name == "gameover") return Bool(s.GameOver);
  if (name == "input") return Bool(s.InputOn);
  if (name == "timescale") return Number(s.TimeScale);
  if (name == "gametime") return Number(static_cast<float>(s.GameTime));
  if (name == "doll") return std::to_string(s.DollId);
  if (name == "dollkey") return s.DollKey;
  if (name == "ontable") return Bool(s.DollOnTable);
  if (name == "wanted") return s.WantedPart;
  if (name == "sewing") return s.PartBeingSewn;
  if (name == "wound") return s.WoundBeingSewn;
  if (name == "contenterror") return s.ContentError;
  if (name == "needle") return Bool(s.NeedleShown);
  if (name == "needle.x") return Number(s.NeedlePosition.x);
  if (name == "needle.y") return Number(s.NeedlePosition.y);
  if (name == "due") return std::to_string(s.DuePointIndex);
  if (name == "due.x") return Number(s.DuePoint.x);
  if (name == "due.y") return Number(s.DuePoint.y);
  if (name == "under") return std::to_string(s.PointUnderNeedle);
  if (name == "accepted") {
    std::string joined;
    for (int id : s.AcceptedPoints) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    return joined;
  }
  if (name == "sewready") return Bool(s.SewReady);
  if (name == "sewn") return std::to_string(s.PointsSewn);
  if (name == "lines") return std::to_string(s.LinesDrawn);
  if (name == "offered") {
    std::string joined;
    for (const auto& p : s.OfferedParts) joined += (joined.empty() ? "" : ",") + p;
    return joined;
  }
  if (name == "attached") return std::to_string(s.PartsAttached);
  if (name == "anger") return std::to_string(s.Anger);
  if (name == "angermax") return std::to_string(s.AngerMax);
  if (name == "merit") return std::to_string(s.MeritPoints);
  if (name == "level") return std::to_string(s.DifficultyLevel);
  if (name == "story") return s.StoryPage;
  if (name == "storyimage") return s.StoryImage;
  if (name == "tutorial") return std::to_string(s.TutorialStep);
  if (name == "sfx") return Number(s.SfxVolume);
  if (name == "bgm") return Number(s.BgmVolume);
  if (name == "obtained") {
    std::string joined;
    for (int id : s.ObtainedDolls) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    return joined;
  }
  if (name == "collect") return std::to_string(s.DollsToCollect);
  if (name == "newdoll") return Bool(s.NewDollThisRun);
  if (name == "revived") return Bool(s.Revived);
  if (name == "revives") return std::to_string(s.ReviveCounter);
  if (name == "gameovers") return std::to_string(s.GameOverCounter);
  if (name == "ending") return Bool(s.EndingUnlocked);
  if (name == "endingshown") return Bool(s.EndingShown);
  if (name == "selected") return s.Selected;
  return std::nullopt;
}

std::string Describe(const GameState& s) {
  nlohmann::ordered_json j;
  for (const auto& name : StateValueNames()) j[name] = *StateValue(s, name);
  return j.dump();
}

}  // namespace app
