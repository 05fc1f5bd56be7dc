#pragma once

#include "engine/core/Component.h"
#include "game/core/Seams.h"

#include <string>
#include <vector>

namespace Velmo {

class SoundCaption;
class GameDataManager;
class GameDollsManager;
class GameStatusManager;
class PauseButton;
class PopupBridgingStory;
class PopupInfo;
class PopupStory;

struct BridgingStory {
  /// The paragraphs, as shown (already in the player's language).
  std::vector<std::string> BridgingStoryTexts;
};

/// When the stories appear: a bridging story after every newly collected
/// doll, and the ending (a short notice, then the paged closing story) once
/// every doll is owned, at the next suitable moment until it has been seen
/// to its end. Keeps the three ending flags and saves each change.
class GameStoryManager : public engine::Behaviour, public IGameStory {
 public:
  engine::Ref<::Velmo::PopupBridgingStory> PopupBridgingStory;
  engine::Ref<::Velmo::GameDataManager> GameData;
  engine::Ref<::Velmo::GameDollsManager> GameDolls;
  engine::Ref<::Velmo::GameStatusManager> GameStatus;
  engine::Ref<::Velmo::PopupStory> PopupClosingStory;
  /// Names the sound it plays; may be unset.
  engine::Ref<::Velmo::SoundCaption> Caption;
  engine::Ref<PopupInfo> PopupPreClosingStory;
  bool EndingHasBeenUnlocked = false;
  bool EndingWasInterrupted = false;
  bool EndingHasBeenShown = false;
  engine::Ref<::Velmo::PauseButton> PauseButton;
  /// Entry n - 1 is told when the player owns n dolls.
  std::vector<BridgingStory> BridgingStories;
  /// The bridging pictures by doll id ("Sprite/stories/Doll<id>").
  std::vector<std::string> BridgingPictures;

  // IGameStory.
  void SetEndingFlags(bool endingHasBeenUnlocked, bool endingWasInterrupted,
                      bool endingHasBeenShown) override;
  bool GetEndingHasBeenUnlocked() const override { return EndingHasBeenUnlocked; }
  bool GetEndingHasBeenShown() const override { return EndingHasBeenShown; }
  void ShowEndingStory() override;
  bool IsEndingOnScreen() const override;
  void ShowBridgingStoryPopup(int numOfObtainedDolls) override;
  void CheckEndingUnlocked() override { CheckEndingUnlockStatus(); }
  engine::Selectable* ShownNextButton() const override;

  void CheckDollCollection();
  void CheckEndingUnlockStatus();
  void ShowUnlockedEndingStory();
  void ShowInterruptedEndingStory();
  void EndingStoryFinished();
  /// The pre-closing notice's close: the closing story.
  void ShowClosingStory();

  bool GetEndingWasInterrupted() const { return EndingWasInterrupted; }
  void SetEndingHasBeenUnlocked(bool newStatus) { EndingHasBeenUnlocked = newStatus; }
  void SetEndingWasInterupted(bool newStatus) { EndingWasInterrupted = newStatus; }
  void SetEndingHasBeenShownStatus(bool newStatus) { EndingHasBeenShown = newStatus; }

  /// Joins paragraphs with an empty line between them and none after.
  static std::string JoinParagraphs(const std::vector<std::string>& paragraphs);

 private:
  bool OwnsEveryDoll() const;
  int ObtainedCount() const;
};

}  // namespace Velmo
