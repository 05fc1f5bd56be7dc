#pragma once

#include <string>

namespace Velmo {

/// What the flow controller asks of the game-over popup. A component of
/// the popup implements it; the flow controller finds it on the component
/// it was given.
class IGameOverPopup {
 public:
  virtual ~IGameOverPopup() = default;
  virtual void SetInfoText(const std::string& text) = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual bool IsActive() const = 0;
  /// Ends the revive countdown and switches to the retry and main-menu form.
  virtual void ReviveExpire() = 0;
  /// No rewarded video was ready: reopen with retry and main menu.
  virtual void GameOverAdIsDone() = 0;
  virtual void DisableButtons() = 0;
  /// The run is left before the popup opened: the connectivity check (and
  /// whatever it would open) is dropped.
  virtual void StopConnectionCheck() {}
};

/// What the flow controller asks of the jumpscares.
class IJumpscares {
 public:
  virtual ~IJumpscares() = default;
  virtual void HideDollPartButtons() = 0;
  virtual void ShowDollPartButtons() = 0;
  /// Plays the doll's pre-jumpscare; its end leads to the jumpscare and then
  /// to `GameStatusManager::ShowGameOverPopup` (or the ending story).
  virtual void ActivatePreJumpscare(int dollId) = 0;
  /// The end of the pre-jumpscare animation: the jumpscare itself.
  virtual void ActivateJumpscare() = 0;
  virtual void HideJumpscareDoll() = 0;
  virtual void ResetJumpscareImages() = 0;
  /// The jumpscare camera back to the size it had before.
  virtual void RestoreCamera() = 0;
};

/// The opening story shown on a first launch.
class IOpeningStory {
 public:
  virtual ~IOpeningStory() = default;
  virtual void Show() = 0;
  virtual bool IsShown() const { return false; }
};

/// The tutorial popup (receives the stored status) and the in-game
/// tutorial script.
class IGameTutorialFlow {
 public:
  virtual ~IGameTutorialFlow() = default;
  virtual void SetTutorialStatus(int tutorialStatus) { (void)tutorialStatus; }
  virtual void StartTutorial() {}
  virtual bool IsTutorialActive() const { return false; }
};

}  // namespace Velmo
