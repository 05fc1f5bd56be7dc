#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Seams.h"

#include <cstdint>
#include <vector>

namespace Velmo {

class GameDollsManager;
class GameStatusManager;
class IGameStory;
class IGameAchievements;

/// The game scene's working copy of the player's progress and of the two
/// volumes. At the scene's first frame it copies the stored records out of
/// `DataSelf`, builds the roster and applies the volumes; from then on every
/// change of progress goes through one `Update...` operation, which changes
/// the copy, reports to the achievements, copies everything back into both
/// records and writes both tables at once. Volume moves only change the copy
/// and the live levels; the next save writes them. Main thread only.
class GameDataManager : public engine::Behaviour, public IVolumeStore {
 public:
  // Scene references.
  engine::Ref<::Velmo::GameDollsManager> GameDollsManager;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  /// Components implementing `IGameStory` and `IGameAchievements`; either
  /// may be missing (nothing is told then).
  SeamRef<IGameStory> GameStoryManager;
  SeamRef<IGameAchievements> GameAchievementManager;

  // The working copy.
  int32_t TotalPartCount = 0;
  int32_t TotalMeritPoint = 0;
  int32_t HighScoreMeritPoint = 0;
  /// Doll ids in the order obtained, without repeats.
  std::vector<int32_t> ObtainedDollsId;
  int32_t GameOverCounter = 0;
  int32_t ReviveCounter = 0;
  bool FirstTimePlaying = true;
  bool EndingHasBeenUnlocked = false;
  bool EndingWasInterrupted = false;
  bool EndingHasBeenShown = false;
  /// A `Enum::TutorialStatus` value.
  int32_t TutorialStatus = 0;
  /// Percent, 0 to 100.
  float SfxVolume = 100.0f;
  float BgmVolume = 100.0f;

  /// The start-up sequence: load, roster, volumes, ending story, first-time
  /// flags. Runs by itself at the first frame; a second call repeats it.
  void InitializeGameData();
  /// Records into the working copy. A missing record gives a new player's
  /// values (the record is made at the next save).
  void LoadGameData();
  /// The working copy into the records, without writing the store.
  void SaveGameData();

  void UpdateMeritPoint(int32_t amount);
  /// Only a score above the best is kept, reported and saved.
  void UpdateHighScoreMeritPoint(int32_t newScore);
  void UpdatePartCount(int32_t amount);
  /// Appends the id once; saves in every case.
  void UpdateObtainedDollsId(int32_t newId);
  void UpdateGameOverCounter(int32_t amount);
  void UpdateReviveCounter(int32_t amount);
  void UpdateFirstTimePlaying(bool status);
  void UpdateTutorialStatus(int32_t status);
  void UpdateEndingHasBeenUnlocked(bool status);
  void UpdateEndingWasInterrupted(bool status);
  void UpdateEndingHasBeenShown(bool status);

  /// 0 to 100 (held there); the copy and the live levels only.
  void UpdateSfxVolume(int newVol) override;
  void UpdateBgmVolume(int newVol) override;
  /// The volumes to the audio channels: effects drive the one-shot and the
  /// effects channel, music the music channel.
  void UpdateVolume();
  float GetSfxVolume() const override { return SfxVolume; }
  float GetBgmVolume() const override { return BgmVolume; }
  /// Nothing but the save (the options screen's binding).
  void SaveVolume();
  /// Both records back to a new player's in memory; neither saves nor
  /// touches the working copy.
  void ResetGameData();

  /// Whether the start-up sequence has run.
  bool IsInitialized() const { return _initialized; }

 protected:
  void Start() override;

 private:
  /// The save sequence: copy into the records, then write User and Device
  /// with a flush each.
  void Save();
  IGameStory* Story() const;
  IGameAchievements* Achievements() const;

  bool _initialized = false;
};

}  // namespace Velmo
