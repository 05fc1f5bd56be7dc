#pragma once

namespace Velmo {

/// What the progress store and the doll roster ask of the game scene's story
/// manager: its copy of the three ending flags, the ending and bridging
/// stories, and the check whether every doll is now owned. The story
/// manager implements it; until one is wired the callers go on without
/// stories.
class IGameStory {
 public:
  virtual ~IGameStory() = default;

  /// Takes the stored ending flags at the game scene's start.
  virtual void SetEndingFlags(bool endingHasBeenUnlocked, bool endingWasInterrupted,
                              bool endingHasBeenShown) = 0;
  virtual bool GetEndingHasBeenUnlocked() const = 0;
  virtual bool GetEndingHasBeenShown() const = 0;
  virtual void ShowEndingStory() = 0;
  /// The ending (its notice or the closing story) is on screen.
  virtual bool IsEndingOnScreen() const { return false; }
  /// The story that bridges to the next doll, by the number of dolls owned.
  /// When its popups close the story manager resumes play through
  /// `GameDollsManager::ActivateNextDollAfterPopup()`.
  virtual void ShowBridgingStoryPopup(int obtainedDollCount) = 0;
  /// A doll was obtained: unlock the ending when every doll is owned.
  virtual void CheckEndingUnlocked() = 0;
};

}  // namespace Velmo
