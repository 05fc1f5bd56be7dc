/*
 * Splits the dolls into owned and not owned, draws the next one by chance and puts it on the
 * table. The draws pick from the two lists, so the split has to be set up before the first of
 * them. Obtaining a doll moves it from one list to the other, stores its id and raises the flag
 * after which the next doll comes from the owned list. The doll on the table is not kept here: it
 * is asked from the game status each time, and without one a drawn doll is simply activated.
 */
#include "game/gameplay/roster/GameDollsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Seams.h"
#include "game/core/Util.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupNotification.h"

#include <algorithm>

namespace Velmo {

namespace {
// The doll picture (640x800) at 269x336 inside the new-doll popup.
constexpr float NEW_DOLL_ICON_SCALE = 0.42f;
}  // namespace
namespace {

using DollList = std::vector<engine::Ref<DollManager>>;

// Compares pointers, not ids: two dolls sharing an id would still count as two.
bool Holds(const DollList& list, const DollManager* doll) {
  return std::any_of(list.begin(), list.end(),
                     [doll](const engine::Ref<DollManager>& d) { return d.get() == doll; });
}

// The size is passed as the upper bound, so this relies on the bound being left out: three dolls
// give index 0, 1 or 2.
DollManager* Pick(const DollList& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]
      .get();
}

}  // namespace

IGameStory* GameDollsManager::GetGameStoryManager() const {
  return GameStory.get();
}

DollManager* GameDollsManager::CurrentDoll() const {
  return GameStatus ? GameStatus->GetCurrentDoll() : nullptr;
}

// The stored ids drive the outer loop, so the owned list keeps their order: stored 4, 1 gives doll
// 4 and then doll 1. An id that no doll has is skipped, and a repeated id adds its doll once.
void GameDollsManager::SetupObtainedAndUnobtainedDolls() {
  ObtainedDolls.clear();
  UnobtainedDolls.clear();
  static const std::vector<int32_t> NONE;
  const std::vector<int32_t>& stored = GameData ? GameData->ObtainedDollsId : NONE;
  for (int32_t id : stored) {
    for (const auto& doll : Dolls) {
      if (doll && doll->DollId == id && !Holds(ObtainedDolls, doll.get())) {
        ObtainedDolls.push_back(doll);
      }
    }
  }
  // Needs the finished owned list, since whatever is not in it lands here. With no progress store
  // that is the whole roster.
  for (const auto& doll : Dolls) {
    if (doll && !Holds(ObtainedDolls, doll.get())) UnobtainedDolls.push_back(doll);
  }
}

// Drawing does not obtain: a new doll stays in the unowned list until it is completed. With two
// owned and a table starting 70, 60, entry 1 applies: a roll of 60 still gives a new doll, 61 an
// owned one.
DollManager* GameDollsManager::GetNewDoll() {
  const int roll = engine::Random::Range(1, 101);
  const int owned = static_cast<int>(ObtainedDolls.size());
  if (owned > 0) {
    // A percent table shorter than the roster reads as 0 past its end:
    // owned dolls only, never a read outside the table.
    const int percent = owned <= static_cast<int>(NewDollPercents.size())
                            ? NewDollPercents[static_cast<std::size_t>(owned - 1)]
                            : 0;
    // The lowest roll is 1, so a percent of 0 never lets a new doll through, and 100 always does
    // while one is left.
    if (roll > percent || UnobtainedDolls.empty()) return GetOldDoll();
  }
  DollManager* drawn = Pick(UnobtainedDolls);
  if (!drawn) engine::Log::Warning("[GameDollsManager] No doll to draw; the roster is empty");
  return drawn;
}

DollManager* GameDollsManager::GetOldDoll() {
  return Pick(ObtainedDolls);
}

void GameDollsManager::ActivateFirstDoll() {
  HasObtainedNewDoll = false;
  if (DollManager* doll = GetNewDoll()) doll->ActivateDoll();
}

// Reads the id without a null test, and appends without looking for a duplicate. Both callers
// first make sure the doll is in the unowned list, which covers the two.
void GameDollsManager::Obtain(DollManager* theDoll) {
  newDoll = theDoll;
  if (GameData) GameData->UpdateObtainedDollsId(theDoll->DollId);
  HasObtainedNewDoll = true;
  std::erase_if(UnobtainedDolls,
                [theDoll](const engine::Ref<DollManager>& d) { return d.get() == theDoll; });
  ObtainedDolls.push_back(theDoll);
}

// The doll is obtained before the story is asked about the ending, so that check already finds it
// among the owned. A second call for the same doll returns false, because it has changed lists.
bool GameDollsManager::CheckIsDollNew(DollManager* theDoll) {
  if (!theDoll || !Holds(UnobtainedDolls, theDoll)) return false;
  Obtain(theDoll);
  if (IGameStory* story = GetGameStoryManager()) story->CheckEndingUnlocked();
  return true;
}

void GameDollsManager::ActivateNextDollAfterPopup() {
  if (DollManager* doll = CurrentDoll()) {
    doll->TransitionExit();
  } else {
    engine::Log::Warning("[GameDollsManager] No doll on the table to send out");
  }
}

// A null draw leaves the table as it is. The drawn doll can be the one already there, for instance
// when only one is owned; it is then reset in place instead of being swapped with itself.
void GameDollsManager::HandOverTo(DollManager* drawn) {
  DollManager* current = CurrentDoll();
  if (!drawn) return;
  if (!current) {
    drawn->ActivateDoll();
  } else if (drawn == current) {
    current->ResetDollActive(current, 0);
  } else {
    current->ResetDoll(drawn, 1);
  }
}

// Catches a new doll that CheckIsDollNew has not taken yet; if it has, the doll is no longer
// unowned and nothing is stored twice. Obtaining comes before the draw because it sets the flag
// tested next.
void GameDollsManager::ActivateNextDoll() {
  DollManager* current = CurrentDoll();
  if (current && Holds(UnobtainedDolls, current)) Obtain(current);
  HandOverTo(HasObtainedNewDoll ? GetOldDoll() : GetNewDoll());
}

// Does not obtain the doll on the table: one not yet owned stays so and can be drawn again.
void GameDollsManager::ActivateDollRetry() {
  HandOverTo(GetNewDoll());
}

void GameDollsManager::DeactivateCurrentDoll() {
  if (DollManager* doll = CurrentDoll()) doll->ResetDoll();
}

void GameDollsManager::ShowNewDollPopup() {
  DollManager* doll = CurrentDoll();
  if (GameStatus) {
    if (PauseButton* pause = GameStatus->GetPauseButton()) pause->IsOn = false;
  }
  if (!PopupNewDoll || !doll) return;
  // When the lookup gives an empty text the key itself is shown, so the sentence never starts with
  // a blank name.
  const std::string& name = Phrase::Get(doll->DollName);
  PopupNewDoll->SetRewardText((name.empty() ? doll->DollName : name) + " in your gallery");
  // The popup's frame holds the whole doll at one size, whatever size the
  // doll has on the table.
  PopupNewDoll->SetCustomIcon(doll->DollSprite, NEW_DOLL_ICON_SCALE);
  PopupNewDoll->Show();
}

void GameDollsManager::ShowBridgingStory() {
  if (IGameStory* story = GetGameStoryManager()) {
    // The story is chosen by the owned count, so the new doll has to be obtained before this call
    // to be included.
    story->ShowBridgingStoryPopup(static_cast<int>(ObtainedDolls.size()));
    return;
  }
  // Without stories the new doll is still announced, and play resumes when
  // the notice is closed; with no notice either, at once. Waiting for a
  // story that cannot come would leave the run stuck on a finished doll.
  if (PopupNewDoll && CurrentDoll()) {
    // ShowNewDollPopup switches the pause button off, so closing the notice has to switch it on
    // again before the doll slides out.
    _afterNewDollNotice = [this] {
      if (GameStatus) {
        if (PauseButton* pause = GameStatus->GetPauseButton()) pause->IsOn = true;
      }
      ActivateNextDollAfterPopup();
    };
    // The notice may be opened again later (by its own binding): the action
    // above belongs to this opening only.
    PopupNewDoll->SetDefault();
    ShowNewDollPopup();
    PopupNewDoll->SetButtonListener([this] { Util::ExecuteCallback(_afterNewDollNotice); });
    return;
  }
  ActivateNextDollAfterPopup();
}

bool GameDollsManager::CheckObtainedDolls(int32_t dollId) const {
  return std::any_of(
      ObtainedDolls.begin(), ObtainedDolls.end(),
      [dollId](const engine::Ref<DollManager>& d) { return d && d->DollId == dollId; });
}

DollManager* GameDollsManager::GetDollWithId(int32_t dollId) const {
  for (const auto& doll : Dolls) {
    if (doll && doll->DollId == dollId) return doll.get();
  }
  return nullptr;
}

}  // namespace Velmo
