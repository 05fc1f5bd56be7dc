#include "app/autoplay/ScriptedPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/input/null/NullInput.h"
#include "engine/platform/Screen.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace app {

namespace {

// A person needs a moment to read a popup or notice the table change.
constexpr int POPUP_READ_FRAMES = 40;
constexpr int AFTER_TAP_FRAMES = 20;
constexpr int AFTER_SEW_FRAMES = 2;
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

void ScriptedPlayer::PressKey(int key) {
  engine::NullInput::TapKey(static_cast<engine::Key>(key));
}

void ScriptedPlayer::Count(const GameState& s) {
  if (s.GameOver && !_lastGameOver) ++_gameOvers;
  if (s.Anger > _lastAnger) ++_mistakes;
  if (s.MeritPoints > _lastMerit) _dollsCompleted += s.MeritPoints - _lastMerit;
  // A part counts when it has gone back attached on the same doll.
  if (s.DollId == _lastDoll && s.PartsAttached > _lastAttached && !s.GameOver)
    _partsSewn += s.PartsAttached - _lastAttached;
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
          TapObject(button->gameObject()->name()))
        return;
  if (++_nudges % 2 == 1) {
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
  // "No" last: it is the answer that shares nothing in the consent question
  // and the one that stays in the game in the exit question.
  static const std::array<const char*, 8> PREFERRED{"Retry",    "Close", "Next",   "Skip",
                                                    "Continue", "Ok",    "Reject", "No"};
  for (const char* word : PREFERRED)
    for (engine::Button* button : buttons)
      if (button->IsInteractable() && NameHas(button->gameObject()->name(), word) &&
          TapObject(button->gameObject()->name())) {
        _waitUntil = _frame + AFTER_TAP_FRAMES;
        _popupSince = -1;
        return true;
      }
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
  if (TapObject("PartButton" + pick)) _waitUntil = _frame + AFTER_TAP_FRAMES;
}

void ScriptedPlayer::Sew(const GameState& s) {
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
  if (TapObject("SewButton")) _waitUntil = _frame + AFTER_SEW_FRAMES;
}

void ScriptedPlayer::PlayTutorial(const GameState& s) {
  if (!s.Popups.empty() && NameHas(s.Popups.back(), "Tutorial")) {
    if (_popupSince < 0) _popupSince = _frame;
    if (_frame - _popupSince < POPUP_READ_FRAMES) return;
    if (TapObject("Box")) {
      _popupSince = -1;
      _waitUntil = _frame + AFTER_TAP_FRAMES;
    }
    return;
  }
  if (HandlePopup(s)) return;
  if (!s.PartBeingSewn.empty()) {
    if (!s.SewReady || !_options.sews) return;
    if (s.TutorialStep == TUTORIAL_MISS) {
      if (s.PointUnderNeedle < 0 && TapObject("SewButton")) _waitUntil = _frame + AFTER_TAP_FRAMES;
      return;
    }
    if (s.PointUnderNeedle >= 0 && s.PointUnderNeedle == s.DuePointIndex && TapObject("SewButton"))
      _waitUntil = _frame + AFTER_SEW_FRAMES;
    return;
  }
  if (s.DollOnTable && _options.picks && !s.WantedPart.empty() &&
      std::find(s.OfferedParts.begin(), s.OfferedParts.end(), s.WantedPart) !=
          s.OfferedParts.end() &&
      TapObject("PartButton" + s.WantedPart)) {
    _waitUntil = _frame + AFTER_TAP_FRAMES;
    return;
  }
  // A text waiting to be read on.
  if (TapObject("Box")) _waitUntil = _frame + POPUP_READ_FRAMES;
}

void ScriptedPlayer::Decide(const GameState& s) {
  // A story over everything: read on (the first press shows a typing page
  // whole, the next turns it).
  for (const char* onward : {"NextButton", "ContinueButton"})
    if (TapObject(onward)) {
      _waitUntil = _frame + STORY_PAGE_FRAMES;
      return;
    }
  // The kit's counter keeps its last step once the tutorial hands over, so
  // only the tutorial's own doll (or none yet) means it still runs.
  const bool tutorialDoll = s.DollKey.empty() || s.DollKey == "TutorialDoll";
  if (tutorialDoll && s.TutorialStep >= TUTORIAL_FIRST && s.TutorialStep <= TUTORIAL_LAST) {
    PlayTutorial(s);
    return;
  }
  if (HandlePopup(s)) return;
  if (s.Screen == "MainMenu") {
    if (TapObject("PlayButton")) _waitUntil = _frame + AFTER_TAP_FRAMES;
    return;
  }
  if (s.Screen != "MainGame" || s.GameOver || !s.InputOn) return;
  if (!s.PartBeingSewn.empty()) {
    if (s.SewReady && _options.sews) Sew(s);
    return;
  }
  if (s.DollOnTable && s.PopupsShown == 0 && _options.picks) PickPart(s);
}

std::string ScriptedPlayer::Summary() const {
  return fmt::format("autoplay: dolls {}, parts {}, mistakes {}, game overs {}, frames {}, goal {}",
                     _dollsCompleted, _partsSewn, _mistakes, _gameOvers, _frame,
                     reachedGoal() ? "reached" : "not reached");
}

}  // namespace app
