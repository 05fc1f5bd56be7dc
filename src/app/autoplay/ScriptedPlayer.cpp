#include "app/autoplay/ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/input/null/NullInput.h"
#include "engine/platform/Screen.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/NavigationHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <set>
#include <string_view>

namespace app {

namespace {

// A person needs a moment to read a popup or notice the table change.
constexpr int POPUP_READ_FRAMES = 40;
constexpr int AFTER_TAP_FRAMES = 20;
constexpr int AFTER_SEW_FRAMES = 2;
// A remote's selection moves a step at a time; the event system needs the
// key up again before the next step counts as a new move.
constexpr int AFTER_MOVE_FRAMES = 4;
constexpr int IDLE_FRAMES = 150;
// A story page takes about a second to move in.
constexpr int STORY_PAGE_FRAMES = 75;
// The tutorial's steps (the kit's step counter is section 1, pace 1 to 13):
// the pace that wants a press over no point.
constexpr int TUTORIAL_FIRST = 1001;
constexpr int TUTORIAL_LAST = 1013;
constexpr int TUTORIAL_MISS = 1010;

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool NameHas(const std::string& name, const char* word) {
  return name.find(word) != std::string::npos;
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(ScriptedPlayerOptions options)
    : _options(options), _random(options.seed) {}

ScriptedPlayer& ScriptedPlayer::Install(engine::Engine& engine, ScriptedPlayerOptions options) {
  return engine.AddSystem<ScriptedPlayer>(options);
}

bool ScriptedPlayer::Roll() {
  if (_options.mistakes <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(_random) < _options.mistakes;
}

bool ScriptedPlayer::TapObject(const std::string& name) {
  engine::GameObject* target = engine::World::Current().Find(name);
  engine::RectTransform* rect = target ? target->rectTransform() : nullptr;
  if (!rect || !target->activeInHierarchy()) return false;
  engine::Vec2 corners[4];
  engine::RectTransformUtility::GetScreenCorners(rect, corners);
  const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  // Down and up in the same frame: the click arrives in the next frame,
  // judged against what this frame showed.
  engine::NullInput::MovePointer(centre.x, centre.y);
  engine::NullInput::PointerDown(centre.x, centre.y);
  engine::NullInput::PointerUp(centre.x, centre.y);
  return true;
}

int ScriptedPlayer::StepToward(const std::string& target) const {
  engine::EventSystem* events = Velmo::NavigationHelper::CurrentEventSystem();
  engine::GameObject* from = events ? events->currentSelectedGameObject() : nullptr;
  engine::Selectable* start = from ? from->GetComponent<engine::Selectable>() : nullptr;
  if (!start) return static_cast<int>(engine::Key::Unknown);
  struct Step {
    engine::Selectable* at;
    engine::Key first;
  };
  std::set<const engine::Selectable*> seen{start};
  std::deque<Step> queue;
  const auto expand = [&](engine::Selectable* at, engine::Key first) {
    const std::array<std::pair<engine::Selectable*, engine::Key>, 4> moves{{
        {at->FindSelectableOnUp(), engine::Key::Up},
        {at->FindSelectableOnDown(), engine::Key::Down},
        {at->FindSelectableOnLeft(), engine::Key::Left},
        {at->FindSelectableOnRight(), engine::Key::Right},
    }};
    for (const auto& [next, key] : moves)
      if (next && seen.insert(next).second)
        queue.push_back({next, first == engine::Key::Unknown ? key : first});
  };
  expand(start, engine::Key::Unknown);
  // Screens hold a few dozen controls at most; the bound keeps a badly
  // wired screen from costing a frame.
  for (int visited = 0; !queue.empty() && visited < 256; ++visited) {
    const Step step = queue.front();
    queue.pop_front();
    if (step.at->gameObject()->name() == target) return static_cast<int>(step.first);
    expand(step.at, step.first);
  }
  return static_cast<int>(engine::Key::Unknown);
}

ScriptedPlayer::Act ScriptedPlayer::Activate(const std::string& name) {
  if (!_options.remoteOnly) return TapObject(name) ? Act::Pressed : Act::None;
  engine::GameObject* target = engine::World::Current().Find(name);
  auto* control = target ? target->GetComponent<engine::Selectable>() : nullptr;
  if (!control || !target->activeInHierarchy() || !control->IsInteractable()) return Act::None;
  engine::EventSystem* events = Velmo::NavigationHelper::CurrentEventSystem();
  if (events && events->currentSelectedGameObject() == target) {
    PressKey(static_cast<int>(engine::Key::Return));
    return Act::Pressed;
  }
  const int key = StepToward(name);
  if (key == static_cast<int>(engine::Key::Unknown)) {
    // A remote cannot reach it: that is the game's fault, and worth a line.
    if (!_stuckLogged)
      engine::Log::Warning("autoplay: the remote cannot reach {} from {}", name,
                           events && events->currentSelectedGameObject()
                               ? events->currentSelectedGameObject()->name()
                               : std::string("no selection"));
    _stuckLogged = true;
    return Act::None;
  }
  _stuckLogged = false;
  PressKey(key);
  return Act::Moved;
}

bool ScriptedPlayer::Use(const std::string& name, int frames) {
  switch (Activate(name)) {
    case Act::Pressed:
      _waitUntil = _frame + frames;
      return true;
    case Act::Moved:
      _waitUntil = _frame + AFTER_MOVE_FRAMES;
      return true;
    case Act::None:
      break;
  }
  return false;
}

void ScriptedPlayer::PressKey(int key) {
  engine::NullInput::TapKey(static_cast<engine::Key>(key));
}

void ScriptedPlayer::Count(const GameState& s) {
  if (s.GameOver && !_lastGameOver) ++_gameOvers;
  // The tutorial asks for one press between the rows; that one is no slip.
  if (s.Anger > _lastAnger && s.DollKey != "TutorialDoll") ++_mistakes;
  constexpr std::string_view BRIDGING = "PopupBridgingStory:";
  if (s.StoryPage.rfind(BRIDGING, 0) == 0)
    _bridging.insert(std::atoi(s.StoryPage.c_str() + BRIDGING.size()));
  if (s.MeritPoints > _lastMerit) _dollsCompleted += s.MeritPoints - _lastMerit;
  // A part counts when it has gone back attached on the same doll.
  if (s.DollId == _lastDoll && s.PartsAttached > _lastAttached && !s.GameOver)
    _partsSewn += s.PartsAttached - _lastAttached;
  // Counted as it happens: out of a game over.
  if (_lastReviveCounter >= 0 && _lastGameOver && s.ReviveCounter > _lastReviveCounter)
    _revives += s.ReviveCounter - _lastReviveCounter;
  if (s.GameSceneLoaded) _lastReviveCounter = s.ReviveCounter;
  // The stored list holds each doll once.
  _collected = static_cast<int>(s.ObtainedDolls.size());
  _toCollect = s.DollsToCollect;
  _endingSeen = s.EndingShown;
  _finished = s.GameSceneLoaded && GameFinished(s) && s.Screen == "MainMenu" &&
              s.StoryPage.empty() && s.Popups.empty();
  // A run starts whichever way the game got there (a nudge can press Play).
  if (s.Screen == "MainGame" && _lastScreen != "MainGame") _dollsAtRunStart = _dollsCompleted;
  _lastScreen = s.Screen;
  _lastGameOver = s.GameOver;
  _lastAnger = s.Anger;
  _lastMerit = s.MeritPoints;
  _lastAttached = s.PartsAttached;
  _lastDoll = s.DollId;
  _lastSewing = s.PartBeingSewn;
}

void ScriptedPlayer::OnRender() {
  ++_frame;
  const GameState s = ReadGameState();
  Count(s);
  if (reachedGoal()) {
    engine::Engine::Current().RequestQuit();
    return;
  }
  if (_frame < _waitUntil) return;
  const int waitBefore = _waitUntil;
  if (!s.GameSceneLoaded) {
    // The start-up asks its questions (consent, connection notices) before
    // the game scene exists; a player answers them there too.
    HandlePopup(s);
    if (_waitUntil != waitBefore) _lastAction = _frame;
    return;
  }
  Decide(s);
  if (_waitUntil != waitBefore) _lastAction = _frame;
  const bool sewing = !s.PartBeingSewn.empty() && s.SewReady;
  if (!sewing && _frame - _lastAction > IDLE_FRAMES) Nudge();
}

void ScriptedPlayer::Nudge() {
  _lastAction = _frame;
  _waitUntil = _frame + AFTER_TAP_FRAMES;
  // A shown button that moves a story or a notice on, when there is one.
  static const std::array<const char*, 6> ONWARD{"Next", "Skip", "Continue", "Close", "Ok", "Done"};
  const auto buttons = engine::FindObjectsOfType<engine::Button>();
  for (const char* word : ONWARD)
    for (engine::Button* button : buttons)
      if (button->IsInteractable() && NameHas(button->gameObject()->name(), word) &&
          Activate(button->gameObject()->name()) != Act::None)
        return;
  if (++_nudges % 2 == 1 && !_options.remoteOnly) {
    const engine::Vec2 centre(static_cast<float>(engine::Screen::width()) / 2,
                              static_cast<float>(engine::Screen::height()) / 2);
    engine::NullInput::MovePointer(centre.x, centre.y);
    engine::NullInput::PointerDown(centre.x, centre.y);
    engine::NullInput::PointerUp(centre.x, centre.y);
  } else {
    PressKey(static_cast<int>(engine::Key::Return));
  }
}

bool ScriptedPlayer::HandlePopup(const GameState& s) {
  if (s.Popups.empty()) {
    _popupSince = -1;
    // A popup still closing covers the table until it has gone.
    return s.PopupsShown > 0;
  }
  if (_popupSince < 0) _popupSince = _frame;
  if (_frame - _popupSince < POPUP_READ_FRAMES) return true;
  // The buttons of the popup on top, as they are shown.
  engine::GameObject* popup = engine::World::Current().Find(s.Popups.back());
  std::vector<engine::Button*> buttons;
  if (popup) buttons = popup->GetComponentsInChildren<engine::Button>();
  const auto use = [&](engine::Button* button) {
    const std::string& name = button->gameObject()->name();
    const Act act = Activate(name);
    if (act == Act::None) return false;
    if (act == Act::Moved) {
      _waitUntil = _frame + AFTER_MOVE_FRAMES;
      return true;
    }
    if (NameHas(name, "Retry")) {
      ++_retries;
      _dollsAtRunStart = _dollsCompleted;
    }
    if (NameHas(s.Popups.back(), "PopupPause") && NameHas(name, "Confirm")) ++_runsLeft;
    _waitUntil = _frame + AFTER_TAP_FRAMES;
    _popupSince = -1;
    return true;
  };
  // The pause popup: main menu when the run has given what it can, else
  // back to the table.
  if (NameHas(s.Popups.back(), "PopupPause")) {
    const char* answer = WantsToLeave(s) ? "ConfirmButton" : "RejectButton";
    for (engine::Button* button : buttons)
      if (button->IsInteractable() && button->gameObject()->name() == answer && use(button))
        return true;
  }
  // "No" last: it is the answer that shares nothing in the consent question
  // and the one that stays in the game in the exit question. The revive
  // first: it is offered once a run and keeps the doll on the table.
  static const std::array<const char*, 9> PREFERRED{"Revive",   "Retry", "Close",  "Next", "Skip",
                                                    "Continue", "Ok",    "Reject", "No"};
  for (const char* word : PREFERRED)
    for (engine::Button* button : buttons)
      if (button->IsInteractable() && NameHas(button->gameObject()->name(), word) && use(button))
        return true;
  PressKey(static_cast<int>(engine::Key::Escape));
  _waitUntil = _frame + AFTER_TAP_FRAMES;
  _popupSince = -1;
  return true;
}

void ScriptedPlayer::PickPart(const GameState& s) {
  if (s.OfferedParts.empty() || s.WantedPart.empty()) return;
  std::string pick = s.WantedPart;
  if (s.OfferedParts.size() > 1 && Roll()) {
    std::vector<std::string> wrong;
    for (const auto& name : s.OfferedParts)
      if (name != s.WantedPart) wrong.push_back(name);
    pick = wrong[std::uniform_int_distribution<size_t>(0, wrong.size() - 1)(_random)];
  } else if (std::find(s.OfferedParts.begin(), s.OfferedParts.end(), pick) ==
             s.OfferedParts.end()) {
    return;
  }
  Use("PartButton" + pick, AFTER_TAP_FRAMES);
}

void ScriptedPlayer::Sew(const GameState& s) {
  // A remote has the sew button selected before the needle comes round.
  if (_options.remoteOnly && s.Selected != "SewButton") {
    Use("SewButton", AFTER_MOVE_FRAMES);
    return;
  }
  const bool onAccepted = s.PointUnderNeedle >= 0 && Contains(s.AcceptedPoints, s.PointUnderNeedle);
  if (!onAccepted) _decidedThisPass = false;
  if (_mistiming) {
    if (onAccepted) return;
    _mistiming = false;
  } else {
    if (!onAccepted) return;
    // Only an unsewn point: pressing a sewn one again is accepted by the
    // pairs rule but leaves a hole open.
    if (s.PointUnderNeedle != s.DuePointIndex && s.PointUnderNeedle % 2 == 1) return;
    if (!_decidedThisPass) {
      _decidedThisPass = true;
      if (Roll()) {
        _mistiming = true;
        return;
      }
    }
  }
  Use("SewButton", AFTER_SEW_FRAMES);
}

void ScriptedPlayer::PlayTutorial(const GameState& s) {
  if (!s.Popups.empty() && NameHas(s.Popups.back(), "Tutorial")) {
    if (_popupSince < 0) _popupSince = _frame;
    if (_frame - _popupSince < POPUP_READ_FRAMES) return;
    if (Activate("Box") == Act::Pressed) {
      _popupSince = -1;
      _waitUntil = _frame + AFTER_TAP_FRAMES;
    }
    return;
  }
  if (HandlePopup(s)) return;
  // The last step only fades over to the first real doll.
  if (s.TutorialStep == TUTORIAL_LAST) return;
  // A text waiting to be read on comes before anything under it.
  if (Use("Box", POPUP_READ_FRAMES)) return;
  if (!s.PartBeingSewn.empty()) {
    if (!s.SewReady || !_options.sews) return;
    if (_options.remoteOnly && s.Selected != "SewButton") {
      Use("SewButton", AFTER_MOVE_FRAMES);
      return;
    }
    if (s.TutorialStep == TUTORIAL_MISS) {
      if (s.PointUnderNeedle < 0) Use("SewButton", AFTER_TAP_FRAMES);
      return;
    }
    if (s.PointUnderNeedle >= 0 && s.PointUnderNeedle == s.DuePointIndex)
      Use("SewButton", AFTER_SEW_FRAMES);
    return;
  }
  if (s.DollOnTable && _options.picks && !s.WantedPart.empty() &&
      std::find(s.OfferedParts.begin(), s.OfferedParts.end(), s.WantedPart) !=
          s.OfferedParts.end() &&
      Use("PartButton" + s.WantedPart, AFTER_TAP_FRAMES))
    return;
}

bool ScriptedPlayer::WantsToLeave(const GameState& s) const {
  // A soak past the ending keeps the menus coming round.
  constexpr int SOAK_DOLLS_PER_RUN = 3;
  if (_options.endless && s.EndingShown && _dollsCompleted - _dollsAtRunStart >= SOAK_DOLLS_PER_RUN)
    return true;
  // Only the whole game needs it: a run brings at most one new doll, and
  // the ending shows when the player comes back to the main menu.
  if (_options.goalDolls > 0 && !_options.endless) return false;
  return s.NewDollThisRun || (s.EndingUnlocked && !s.EndingShown);
}

void ScriptedPlayer::Decide(const GameState& s) {
  // A story over everything: read on (the first press shows a typing page
  // whole, the next turns it).
  for (const char* onward : {"NextButton", "ContinueButton"})
    if (Use(onward, STORY_PAGE_FRAMES)) return;
  // The kit's counter keeps its last step once the tutorial hands over, so
  // only the tutorial's own doll (or none yet) means it still runs.
  const bool tutorialDoll = s.DollKey.empty() || s.DollKey == "TutorialDoll";
  if (tutorialDoll && s.TutorialStep >= TUTORIAL_FIRST && s.TutorialStep <= TUTORIAL_LAST) {
    PlayTutorial(s);
    return;
  }
  if (HandlePopup(s)) return;
  if (s.Screen == "MainMenu") {
    if (!reachedGoal()) Use("PlayButton", AFTER_TAP_FRAMES);
    return;
  }
  if (s.Screen != "MainGame" || s.GameOver || !s.InputOn) return;
  if (!s.PartBeingSewn.empty()) {
    if (s.SewReady && _options.sews) Sew(s);
    return;
  }
  if (!s.DollOnTable || s.PopupsShown != 0) return;
  // Between parts, with nothing open: the back key pauses, and the pause
  // popup leads to the main menu.
  if (WantsToLeave(s) && s.StoryPage.empty()) {
    PressKey(static_cast<int>(engine::Key::Escape));
    _waitUntil = _frame + AFTER_TAP_FRAMES;
    return;
  }
  if (_options.picks) PickPart(s);
}

std::string ScriptedPlayer::Summary() const {
  return fmt::format(
      "autoplay: dolls {}, parts {}, mistakes {}, game overs {}, revives {}, retries {}, "
      "runs left {}, collection {}/{}, bridging stories {}, ending {}, frames {}, goal {}",
      _dollsCompleted, _partsSewn, _mistakes, _gameOvers, _revives, _retries, _runsLeft, _collected,
      _toCollect, _bridging.size(), _endingSeen ? "seen" : "not seen", _frame,
      reachedGoal() ? "reached" : "not reached");
}

}  // namespace app
