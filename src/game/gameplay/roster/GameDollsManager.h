#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Seams.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Velmo {

class DollManager;
class GameDataManager;
class GameStatusManager;
class IGameStory;
class PopupNotification;

/// The roster: which dolls the player owns (stored across runs) and which
/// not, the draw of the next doll with a chance of a new one that falls as
/// more are owned, and the hand-over of a completed new doll to the stories.
/// A run yields at most one new doll; after it only owned dolls come.
class GameDollsManager : public engine::Behaviour {
 public:
  engine::Ref<GameDataManager> GameData;
  engine::Ref<GameStatusManager> GameStatus;
  engine::Ref<PopupNotification> PopupNewDoll;
  /// A component implementing `IGameStory`; may be missing: a new doll then
  /// goes straight on without a story.
  SeamRef<IGameStory> GameStory;

  /// A new doll was obtained in this run.
  bool HasObtainedNewDoll = false;
  /// Entry n - 1: the percent chance of a doll not yet owned when n are;
  /// one entry per doll.
  std::vector<int32_t> NewDollPercents;
  /// Every doll of the game.
  std::vector<engine::Ref<DollManager>> Dolls;
  /// A partition of `Dolls`; the owned ones in the order obtained.
  std::vector<engine::Ref<DollManager>> ObtainedDolls;
  std::vector<engine::Ref<DollManager>> UnobtainedDolls;
  /// The doll obtained last.
  engine::Ref<DollManager> newDoll;

  /// Splits `Dolls` by the stored id list (progress store start-up).
  void SetupObtainedAndUnobtainedDolls();
  /// The first doll of a run slides in.
  void ActivateFirstDoll();
  /// A completed doll has left: the next one (owned only, once a new one
  /// came in this run).
  void ActivateNextDoll();
  /// After the completion popups: the current doll slides out.
  void ActivateNextDollAfterPopup();
  void ActivateDollRetry();
  /// Back to the main menu: the doll on the table is reset and removed.
  void DeactivateCurrentDoll();
  /// Obtains `theDoll` when it is not owned yet; true then.
  bool CheckIsDollNew(DollManager* theDoll);
  void ShowNewDollPopup();
  void ShowBridgingStory();
  bool CheckObtainedDolls(int32_t dollId) const;
  DollManager* GetDollWithId(int32_t dollId) const;
  void SetHasObtainedNewDoll(bool newStatus) { HasObtainedNewDoll = newStatus; }

  /// A roll of 1 to 100 against the percent for the owned count; a new doll
  /// when it falls within it (always when none is owned), else an owned one.
  DollManager* GetNewDoll();
  /// A uniformly chosen owned doll; null when none is owned.
  DollManager* GetOldDoll();

  const std::vector<engine::Ref<DollManager>>& GetObtainedDolls() const { return ObtainedDolls; }
  const std::vector<engine::Ref<DollManager>>& GetDolls() const { return Dolls; }
  int GetDollsAmount() const { return static_cast<int>(Dolls.size()); }
  IGameStory* GetGameStoryManager() const;

 private:
  /// Moves the doll to the owned ones and stores its id.
  void Obtain(DollManager* theDoll);
  /// Step 8.3: the drawn doll replaces the current one.
  void HandOverTo(DollManager* drawn);
  DollManager* CurrentDoll() const;

  /// What closing the new-doll notice does when it stands in for a story;
  /// runs once.
  std::function<void()> _afterNewDollNotice;
};

}  // namespace Velmo
