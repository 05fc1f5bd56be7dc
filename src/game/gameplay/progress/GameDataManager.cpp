/*
 * Holds the player's progress and volumes in fields of its own, filled from the stored records at
 * the start and written back on each save. InitializeGameData loads first and only then passes the
 * values on to the roster, the sound, the story and the flow controller, which depend on that
 * order. Changes to progress are saved at once, and the counters also report their new totals to
 * the achievements. Volume changes are only applied, and wait for SaveVolume. Volumes run from 0
 * to 100 here, but from 0 to 1 in the records and the audio manager.
 */
#include "game/gameplay/progress/GameDataManager.h"

#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/core/Seams.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/net/RequestData.h"

#include <algorithm>
#include <set>

namespace Velmo {
namespace {

constexpr float PERCENT = 100.0f;

// A save may hold ids that name no doll, or one id twice (edited by hand, or
// written by another build); only the distinct real dolls count towards the
// collection. The list itself is kept as it was read.
int32_t CollectedDollCount(const std::vector<int32_t>& ids) {
  // The set drops repeats and the range test drops ids that name no doll: a list of 0, 0, -1
  // counts as 1.
  std::set<int32_t> distinct;
  for (int32_t id : ids)
    if (id >= 0 && id < DollsData::DOLL_COUNT) distinct.insert(id);
  return static_cast<int32_t>(distinct.size());
}

}  // namespace

void GameDataManager::Start() {
  // The data may have been initialized before Start; doing it again would load the records over
  // the fields and hand everything out a second time.
  if (!_initialized) InitializeGameData();
}

IGameStory* GameDataManager::Story() const {
  return GameStoryManager.get();
}

IGameAchievements* GameDataManager::Achievements() const {
  return GameAchievementManager.get();
}

void GameDataManager::InitializeGameData() {
  _initialized = true;
  LoadGameData();
  if (GameDollsManager) {
    GameDollsManager->SetupObtainedAndUnobtainedDolls();
  } else {
    engine::Log::Warning("[GameDataManager] No doll roster to hand the obtained dolls to");
  }
  UpdateVolume();
  if (IGameStory* story = Story()) {
    // The flags go in first, because the test below asks the story and not this object's own
    // fields.
    story->SetEndingFlags(EndingHasBeenUnlocked, EndingWasInterrupted, EndingHasBeenShown);
    // An ending that was unlocked but never shown plays now, as soon as the data is ready.
    if (story->GetEndingHasBeenUnlocked() && !story->GetEndingHasBeenShown()) {
      story->ShowEndingStory();
    }
  }
  if (GameStatusManager) {
    GameStatusManager->SetFirstTimePlayingAndTutorialStatus(FirstTimePlaying, TutorialStatus);
  } else {
    engine::Log::Warning("[GameDataManager] No flow controller to hand the first-time flags to");
  }
}

void GameDataManager::LoadGameData() {
  DataSelf* self = DataSelf::GetInstance();
  if (!self) return;

  // A scene entered without a login's records plays as a new player; the
  // records are made by the first save, so nothing stored is overwritten
  // before progress exists.
  UserData fresh("");
  if (!self->User) {
    engine::Log::Warning(
        "[GameDataManager] No user record; playing with a new player's progress until the first "
        "save");
  }
  // A reference to one of the two records, not a copy; `fresh` is declared outside the test above
  // so that it lives as long as this does.
  const UserData& user = self->User ? *self->User : fresh;
  TotalMeritPoint = user.TotalMeritPoint;
  TotalPartCount = user.TotalPartCount;
  HighScoreMeritPoint = user.HighScoreMeritPoint;
  // The list is optional in the record. Without one the field is cleared, so no dolls from an
  // earlier load remain.
  if (user.ObtainedDollsId) {
    ObtainedDollsId = *user.ObtainedDollsId;
  } else {
    engine::Log::Warning("List is nullllll");
    ObtainedDollsId.clear();
  }
  GameOverCounter = user.GameOverCounter;
  ReviveCounter = user.ReviveCounter;
  FirstTimePlaying = user.FirstTimePlaying;
  EndingHasBeenUnlocked = user.EndingHasBeenUnlocked;
  EndingWasInterrupted = user.EndingWasInterrupted;
  EndingHasBeenShown = user.EndingHasBeenShown;
  TutorialStatus = user.TutorialStatus;

  if (self->Device) {
    // The record holds a fraction, so a stored 0.8 becomes 80 here; SaveGameData divides by the
    // same 100.
    SfxVolume = self->Device->SFX * PERCENT;
    BgmVolume = self->Device->BGM * PERCENT;
  } else {
    engine::Log::Warning("[GameDataManager] No device record; volumes at 100 until the first save");
    SfxVolume = PERCENT;
    BgmVolume = PERCENT;
  }
}

void GameDataManager::SaveGameData() {
  DataSelf* self = DataSelf::GetInstance();
  if (!self) return;
  // The record is made here if there was none. In an existing one only the values below are
  // replaced, and its other fields stay as they were.
  if (!self->User) self->User = UserData{};
  UserData& user = *self->User;
  user.TotalMeritPoint = TotalMeritPoint;
  user.TotalPartCount = TotalPartCount;
  user.HighScoreMeritPoint = HighScoreMeritPoint;
  user.ObtainedDollsId = ObtainedDollsId;
  user.GameOverCounter = GameOverCounter;
  user.ReviveCounter = ReviveCounter;
  user.FirstTimePlaying = FirstTimePlaying;
  user.EndingHasBeenUnlocked = EndingHasBeenUnlocked;
  user.EndingWasInterrupted = EndingWasInterrupted;
  user.EndingHasBeenShown = EndingHasBeenShown;
  user.TutorialStatus = TutorialStatus;

  if (!self->Device) {
    self->Device = DeviceData{};
    // The defaults come first, to fill the rest of a new record; the two volumes are then set over
    // them.
    self->Device->SetDefault();
  }
  self->Device->SFX = SfxVolume / PERCENT;
  self->Device->BGM = BgmVolume / PERCENT;
}

void GameDataManager::Save() {
  // The records in memory are updated before the preference manager is looked up, so they hold the
  // progress even when it cannot be stored.
  SaveGameData();
  Manager* hub = Manager::GetInstance();
  PlayerPrefManager* prefs = hub ? hub->PlayerPref.get() : nullptr;
  if (!prefs) {
    engine::Log::Warning("[GameDataManager] No preference manager; progress is not stored");
    return;
  }
  prefs->SaveTable<UserData>(true);
  prefs->SaveTable<DeviceData>(true);
}

void GameDataManager::UpdateMeritPoint(int32_t amount) {
  // `amount` is added to the total, while the achievement is given the new total.
  TotalMeritPoint += amount;
  if (IGameAchievements* a = Achievements()) a->UpdateAchievementExpert(TotalMeritPoint);
  Save();
}

void GameDataManager::UpdateHighScoreMeritPoint(int32_t newScore) {
  // A score that only equals the best is neither posted nor saved.
  if (newScore <= HighScoreMeritPoint) return;
  HighScoreMeritPoint = newScore;
  if (IGameAchievements* a = Achievements()) a->PostHighScore(HighScoreMeritPoint);
  Save();
}

void GameDataManager::UpdatePartCount(int32_t amount) {
  TotalPartCount += amount;
  if (IGameAchievements* a = Achievements()) a->UpdateAchievementTailor(TotalPartCount);
  Save();
}

void GameDataManager::UpdateObtainedDollsId(int32_t newId) {
  // A doll already in the list is not added or reported again, though the save below still
  // happens.
  if (std::find(ObtainedDollsId.begin(), ObtainedDollsId.end(), newId) == ObtainedDollsId.end()) {
    ObtainedDollsId.push_back(newId);
    if (IGameAchievements* a = Achievements()) {
      a->UpdateAchievementDollCollector(CollectedDollCount(ObtainedDollsId));
    }
  }
  Save();
}

void GameDataManager::UpdateGameOverCounter(int32_t amount) {
  GameOverCounter += amount;
  if (IGameAchievements* a = Achievements()) a->UpdateAchievementDaredevil(GameOverCounter);
  Save();
}

void GameDataManager::UpdateReviveCounter(int32_t amount) {
  ReviveCounter += amount;
  if (IGameAchievements* a = Achievements()) a->UpdateAchievementReviveMaster(ReviveCounter);
  Save();
}

void GameDataManager::UpdateFirstTimePlaying(bool status) {
  FirstTimePlaying = status;
  Save();
}

void GameDataManager::UpdateTutorialStatus(int32_t status) {
  // Must be compared before the assignment below, or the change could no longer be seen and the
  // profile would not be sent.
  const bool changed = status != TutorialStatus;
  TutorialStatus = status;
  Save();
  // The service's profile carries the tutorial too, and the next login
  // reads it back; tell it now, after the record holds the new status.
  if (changed) SendProfileProgress();
}

void GameDataManager::UpdateEndingHasBeenUnlocked(bool status) {
  EndingHasBeenUnlocked = status;
  Save();
}

void GameDataManager::UpdateEndingWasInterrupted(bool status) {
  EndingWasInterrupted = status;
  Save();
}

void GameDataManager::UpdateEndingHasBeenShown(bool status) {
  EndingHasBeenShown = status;
  Save();
}

void GameDataManager::UpdateSfxVolume(int newVol) {
  // Values outside the range are pulled to its ends, so 130 becomes 100. The new volume is heard
  // at once but reaches the records only with the next save.
  SfxVolume = static_cast<float>(std::clamp(newVol, 0, 100));
  UpdateVolume();
}

void GameDataManager::UpdateBgmVolume(int newVol) {
  BgmVolume = static_cast<float>(std::clamp(newVol, 0, 100));
  UpdateVolume();
}

void GameDataManager::UpdateVolume() {
  Manager* hub = Manager::GetInstance();
  AudioManager* audio = hub ? hub->Audio.get() : nullptr;
  if (!audio) {
    engine::Log::Warning("Audio manager is null");
    return;
  }
  // One-shot sounds have a source of their own but follow the same effects volume.
  audio->SetVolume(Enum::AudioSource::OneShot, SfxVolume / PERCENT);
  audio->SetVolume(Enum::AudioSource::SFX, SfxVolume / PERCENT);
  audio->SetVolume(Enum::AudioSource::BGM, BgmVolume / PERCENT);
}

void GameDataManager::SaveVolume() {
  // Stores the whole progress along with the volumes, since Save writes both records.
  Save();
}

void GameDataManager::ResetGameData() {
  DataSelf* self = DataSelf::GetInstance();
  if (!self) return;
  if (self->User) self->User->ResetData();
  if (self->Device) self->Device->ResetData();
}

}  // namespace Velmo
