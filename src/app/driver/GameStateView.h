#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// A snapshot of what a player could see of the game, read without
/// changing anything. Fields that do not apply (no doll, no needle) keep
/// their defaults.
struct GameState {
  bool GameSceneLoaded = false;
  /// The content error screen's message (a file that did not read, its
  /// field and value); "" while the game runs.
  std::string ContentError;
  /// "MainMenu", "MainGame", "Gallery" or "Option"; "" outside the game scene.
  std::string Screen;
  /// The loading screen is up (fading in or out too): whatever `Screen`
  /// says, the player sees the loading screen over it.
  bool LoadingShown = false;
  /// The open popups, bottom first, by object name.
  std::vector<std::string> Popups;
  /// Popups whose panel is on screen, opening, open or still closing; a
  /// tap lands on the game again only once this is 0.
  int PopupsShown = 0;
  bool Paused = false;
  bool GameOver = false;
  /// The pause button's gate: gameplay input is taken.
  bool InputOn = false;
  float TimeScale = 1;
  /// Game time since start-up (stands still while paused).
  double GameTime = 0;

  int DollId = -1;
  std::string DollKey;
  /// The doll has finished sliding onto the table.
  bool DollOnTable = false;
  std::string WantedPart;
  std::string PartBeingSewn;
  /// The part whose wound the laid-out sewing belongs to; a siamese pair
  /// shares one, so either twin picked sews the same.
  std::string WoundBeingSewn;

  bool NeedleShown = false;
  engine::Vec2 NeedlePosition{};
  /// The sew point the next press must hit; -1 when none is due.
  int DuePointIndex = -1;
  engine::Vec2 DuePoint{};
  /// The sew point under the needle now, -1 for none.
  int PointUnderNeedle = -1;
  /// The points a press would sew now (the pairs rule accepts any unsewn
  /// even point besides the due one).
  std::vector<int> AcceptedPoints;
  /// A press would be judged now: a part is being sewn and the needle is
  /// not playing its success animation.
  bool SewReady = false;
  int PointsSewn = 0;
  int LinesDrawn = 0;
  /// The parts offered as buttons, by name ("PartButton" + name is the
  /// button's object), and the doll's attached parts.
  std::vector<std::string> OfferedParts;
  int PartsAttached = 0;
  /// How tall the doll stands on screen (its drawn figure, torn-off parts
  /// included, at its size on the table) and the shorter side of the
  /// smallest offered part button, both in design pixels of the 1920x1080
  /// frame; 0 for none.
  float DollHeight = 0;
  float PartSize = 0;

  int Anger = 0;
  int AngerMax = 0;
  int MeritPoints = 0;
  int DifficultyLevel = 0;
  /// The story on screen and its page from 1 ("PopupOpeningStory:2"), or a
  /// bridging story with the collection's size ("PopupBridgingStory:3"); ""
  /// for none.
  std::string StoryPage;
  /// The picture of a page's fading sequence shown, from 1, and the
  /// sequence's length ("3/8"); "" when no sequence shows.
  std::string StoryImage;
  /// Characters of the story page's text on screen so far (0 for none).
  int StoryTyped = 0;
  int TutorialStep = 0;
  /// The collection: stored doll ids in the order obtained, and how many
  /// dolls there are to collect (the tutorial's own doll not counted).
  std::vector<int> ObtainedDolls;
  int DollsToCollect = 0;
  /// A new doll came in this run; until the run ends only owned ones follow.
  bool NewDollThisRun = false;
  /// The run's one revive has been asked for.
  bool Revived = false;
  int ReviveCounter = 0;
  int GameOverCounter = 0;
  bool EndingUnlocked = false;
  bool EndingShown = false;
  /// The remote's selection: the selected object's name, "" for none.
  std::string Selected;
  float SfxVolume = 0;
  float BgmVolume = 0;
  /// How much of the music's tension layer is heard, as a share of the
  /// music's volume, 0 to 1.
  float Tension = 0;
};

/// Reads the current state of the running game.
GameState ReadGameState();

/// Every doll collected and the ending seen to its end.
inline bool GameFinished(const GameState& s) {
  return s.EndingShown && s.DollsToCollect > 0 &&
         static_cast<int>(s.ObtainedDolls.size()) >= s.DollsToCollect;
}

/// One field of the state view as scripts name it: its value as text and
/// what it means (for `grimsew --state-fields` and the README).
struct StateField {
  std::string_view Name;
  std::string (*Value)(const GameState&);
  std::string_view Description;
};

/// Every field scripts can read, in the order `Describe` writes them.
std::span<const StateField> StateFields();

/// The value of one field by its script name (`StateFields`), as text; none
/// for an unknown name.
std::optional<std::string> StateValue(const GameState& state, const std::string& name);

/// The names `StateValue` knows, for error messages.
const std::vector<std::string>& StateValueNames();

/// The fields and their meanings, one "name  description" line each.
std::string StateFieldsText();

/// One line of JSON with every field, for logs and test failures.
std::string Describe(const GameState& state);

}  // namespace app
