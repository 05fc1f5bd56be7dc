#pragma once

#include "app/driver/GameStateView.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <random>
#include <string>

namespace app {

/// What the scripted player aims for and how often it slips.
struct ScriptedPlayerOptions {
  /// Chance of a wrong pick or a mistimed press at each decision, 0 to 1.
  double mistakes = 0;
  /// Dolls to complete.
  int goalDolls = 3;
  uint64_t seed = 1;
  /// Tests take over part of the play: without picks the player stops once
  /// a doll waits on the table; without sewing, once a part waits for the
  /// needle.
  bool picks = true;
  bool sews = true;
};

/// Plays the game like a person through the null input backend: taps and
/// keys only, deciding from the read-only state view and from what is
/// shown on screen (interface objects by name, as an input script's
/// `tap @Name`). It closes popups and stories, presses Play, picks the part
/// the clue wants, presses Sew when the needle stands on a point the part
/// accepts, and retries after a game over. Install after the runtime.
class ScriptedPlayer : public engine::System {
 public:
  explicit ScriptedPlayer(ScriptedPlayerOptions options);
  static ScriptedPlayer& Install(engine::Engine& engine, ScriptedPlayerOptions options);

  void OnRender() override;

  bool reachedGoal() const { return _dollsCompleted >= _options.goalDolls; }
  int dollsCompleted() const { return _dollsCompleted; }
  int partsSewn() const { return _partsSewn; }
  int mistakes() const { return _mistakes; }
  int gameOvers() const { return _gameOvers; }
  int frames() const { return _frame; }
  /// "autoplay: dolls 3, parts 11, mistakes 0, game overs 0, frames 9120, goal reached".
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
};

}  // namespace app
