#pragma once

#include "app/driver/GameStateView.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace app {

/// What the scripted player aims for and how often it slips.
struct ScriptedPlayerOptions {
  /// Chance of a wrong pick or a mistimed press at each decision, 0 to 1.
  double mistakes = 0;
  /// Dolls to complete; 0 plays the whole game: every doll collected (a
  /// run brings at most one new doll, so it goes back to the main menu
  /// after each) and the ending seen to its last page.
  int goalDolls = 0;
  uint64_t seed = 1;
  /// Tests take over part of the play: without picks the player stops once
  /// a doll waits on the table; without sewing, once a part waits for the
  /// needle.
  bool picks = true;
  bool sews = true;
  /// Only the direction keys, OK and Back, as with a television remote:
  /// the selection is walked to a control and OK pressed on it.
  bool remoteOnly = false;
  /// A soak: no goal, play until the frames run out; once the game is
  /// finished it goes on with new runs, leaving each for the main menu after
  /// a few dolls so every screen keeps coming round.
  bool endless = false;
};

/// Plays the game like a person through the null input backend: taps and
/// keys only, deciding from the read-only state view and from what is
/// shown on screen (interface objects by name, as an input script's
/// `tap @Name`). It closes popups and stories, presses Play, picks the part
/// the clue wants, presses Sew when the needle stands on a point the part
/// accepts, revives once per run and retries after a game over, and (for the
/// whole game) leaves each run for the main menu once it brought a new doll.
/// Install after the runtime.
class ScriptedPlayer : public engine::System {
 public:
  explicit ScriptedPlayer(ScriptedPlayerOptions options);
  static ScriptedPlayer& Install(engine::Engine& engine, ScriptedPlayerOptions options);

  void OnRender() override;

  bool reachedGoal() const {
    if (_options.endless) return false;
    return _options.goalDolls > 0 ? _dollsCompleted >= _options.goalDolls : _finished;
  }
  int dollsCompleted() const { return _dollsCompleted; }
  int partsSewn() const { return _partsSewn; }
  int mistakes() const { return _mistakes; }
  int gameOvers() const { return _gameOvers; }
  int revives() const { return _revives; }
  int retries() const { return _retries; }
  int runsLeft() const { return _runsLeft; }
  /// Bridging stories seen, by the collection size each was told for.
  const std::set<int>& bridgingStories() const { return _bridging; }
  int frames() const { return _frame; }
  /// "autoplay: dolls 3, parts 11, mistakes 0, game overs 0, revives 0,
  /// retries 0, runs left 0, collection 2/7, bridging stories 2, ending not
  /// seen, frames 9120, goal reached".
  std::string Summary() const;

 private:
  void Count(const GameState& s);
  void Decide(const GameState& s);
  bool HandlePopup(const GameState& s);
  void PickPart(const GameState& s);
  void Sew(const GameState& s);
  /// The first-run tutorial: its texts tapped away, the head picked, the
  /// points it points at sewn and, when it asks for one, a press between
  /// the rows.
  void PlayTutorial(const GameState& s);
  /// A quick tap on a shown interface object, pressed and released within
  /// one frame; false when it is not shown.
  bool TapObject(const std::string& name);
  enum class Act { None, Moved, Pressed };
  /// Presses a shown control: a tap, or with the remote one move of the
  /// selection towards it (Moved) until it is selected, then OK (Pressed).
  Act Activate(const std::string& name);
  /// Activate, then waits `frames` after a press and a little after a move;
  /// false when the control is not there.
  bool Use(const std::string& name, int frames);
  /// The first direction key of the shortest walk of the selection from
  /// what is selected to `target`; Unknown when there is no walk.
  int StepToward(const std::string& target) const;
  /// Leaving the run for the main menu through the pause popup.
  bool WantsToLeave(const GameState& s) const;
  void PressKey(int key);
  /// Nothing to do for a while (a story page, a fade, a screen it does not
  /// know): tap the middle of the screen or press OK, as a person would.
  void Nudge();
  bool Roll();

  ScriptedPlayerOptions _options;
  std::mt19937_64 _random;
  int _frame = 0;
  int _waitUntil = 0;
  int _lastAction = 0;
  int _nudges = 0;
  // What was seen last frame, to count changes.
  int _lastMerit = 0;
  int _lastAnger = 0;
  int _lastAttached = 0;
  int _lastDoll = -1;
  bool _lastGameOver = false;
  std::string _lastSewing;
  int _popupSince = -1;
  // A mistimed press waits for the needle to leave the accepted points.
  bool _mistiming = false;
  bool _decidedThisPass = false;
  int _dollsCompleted = 0;
  int _partsSewn = 0;
  int _mistakes = 0;
  int _gameOvers = 0;
  int _revives = 0;
  int _retries = 0;
  int _runsLeft = 0;
  int _lastReviveCounter = -1;
  int _collected = 0;
  int _toCollect = 0;
  bool _endingSeen = false;
  bool _finished = false;
  bool _stuckLogged = false;
  int _dollsAtRunStart = 0;
  std::string _lastScreen;
  std::set<int> _bridging;
};

}  // namespace app
