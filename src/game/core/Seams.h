#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace Velmo {

// Every question a lower game folder may ask of a higher one, in one place.
// The asking side holds a `SeamRef` to the interface; the builder that knows
// both sides (a scene builder, the hub) wires it, so nothing below has to
// include, look up or cast to the class that answers.

/// A weak reference to a component through one of the interfaces it
/// implements. It reads as null once the component is destroyed, as
/// `engine::Ref` does. Made from the implementing class, so the conversion
/// to the interface is checked by the compiler.
template <class I>
class SeamRef {
 public:
  SeamRef() = default;
  SeamRef(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers
  template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Object, T> &&
                                              std::is_convertible_v<T*, I*>>>
  SeamRef(T* implementation)  // NOLINT: a live implementation converts implicitly
      : _life(implementation ? implementation->life() : nullptr), _seam(implementation) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Object, T> &&
                                              std::is_convertible_v<T*, I*>>>
  SeamRef(const engine::Ref<T>& implementation)  // NOLINT: as from the pointer
      : SeamRef(implementation.get()) {}

  I* get() const { return _life && _life->ptr ? _seam : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const I* p) const { return get() == p; }

 private:
  std::shared_ptr<engine::detail::Life> _life;
  I* _seam = nullptr;
};

// --- The hub's services, asked from below the start-up shell. ---

/// What the device table asks of the audio channels: take the volumes it
/// now holds. The audio manager implements it.
class IAudioLevels {
 public:
  virtual ~IAudioLevels() = default;
  virtual void SyncVolume() = 0;
};

/// What the preference store asks of the screen before it tells the player
/// that progress cannot be saved. The start-up shell's scene manager
/// implements it.
class IScreenNotices {
 public:
  virtual ~IScreenNotices() = default;
  /// No popup open or animating, no loading screen, no scene change, no
  /// tutorial overlay or box on screen.
  virtual bool IsQuietMoment() const = 0;
  /// There is an information popup to show a notice in.
  virtual bool CanShowNotice() const = 0;
  /// Shows the information popup with the phrase of `phraseKey`.
  virtual void ShowNotice(std::string_view phraseKey) = 0;
  /// The loading screen covers the game, so nothing under it can be read.
  virtual bool LoadingScreenIsUp() const = 0;
};

/// The seams the hub's managers ask through, wired where the hub is built.
struct HubSeams {
  SeamRef<IAudioLevels> AudioLevels;
  SeamRef<IScreenNotices> ScreenNotices;
};

// --- The game scene, asked from the widgets, the gameplay and the selection. ---

/// What a float mover asks of the camera zoom it drives: take each size.
/// The gameplay's camera zoom implements it.
class ICameraZoom {
 public:
  virtual ~ICameraZoom() = default;
  virtual void ChangeCameraFov(float newFov) = 0;
};

/// What the volume sliders need of the game's progress store: the two
/// stored volumes in percent (0 to 100), and the updates that keep the
/// working copy and apply the levels to the audio channels.
class IVolumeStore {
 public:
  virtual ~IVolumeStore() = default;
  virtual float GetSfxVolume() const = 0;
  virtual float GetBgmVolume() const = 0;
  virtual void UpdateSfxVolume(int newVol) = 0;
  virtual void UpdateBgmVolume(int newVol) = 0;
};

/// The platform achievements and leaderboard as the progress store reports
/// to them, each with the new total. The game scene's achievement manager
/// implements it; until one is wired the reports only reach the debug log.
class IGameAchievements {
 public:
  virtual ~IGameAchievements() = default;

  virtual void UpdateAchievementExpert(int32_t totalMeritPoint) = 0;
  virtual void PostHighScore(int32_t highScoreMeritPoint) = 0;
  virtual void UpdateAchievementTailor(int32_t totalPartCount) = 0;
  virtual void UpdateAchievementDollCollector(int32_t obtainedDollCount) = 0;
  virtual void UpdateAchievementDaredevil(int32_t gameOverCounter) = 0;
  virtual void UpdateAchievementReviveMaster(int32_t reviveCounter) = 0;
};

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
  /// The closing story's next-page button while it is on screen; null
  /// otherwise.
  virtual engine::Selectable* ShownNextButton() const { return nullptr; }
};

/// What the dolls, the table and the flow controller ask of the in-game
/// tutorial script: whether it runs, and the step it takes when its doll has
/// reached the table. The tutorial
/// script implements it.
class IGameTutorial {
 public:
  virtual ~IGameTutorial() = default;

  virtual bool TutorialIsActive() const = 0;
  virtual void AdvanceTutorial() = 0;
  /// The flow controller starts the script when play begins on a first run.
  virtual void StartTutorial() {}

  /// What the table and its needle ask while the tutorial runs. The step is
  /// 1 to 13, 0 when no tutorial runs.
  virtual int GetCurrentTutorialStep() const { return 0; }
  /// Advances only while the tutorial runs, so normal play never moves it.
  virtual void ConditionalAdvanceTutorial() {}
  /// The needle stands on the step's target: the sew-point arrow points.
  virtual void CheckPlayArrowSewPointAnim() {}
  /// A right press on the step's point: that arrow stops for good.
  virtual void CheckStopArrowSewPointAnim() {}
  /// The clue popup's button, which the remote must keep during the step
  /// that opens the clue; null when the script has none.
  virtual engine::Selectable* CluePopupSelectable() const { return nullptr; }
};

/// What the flow controller asks of the game-over popup. A component of
/// the popup implements it; the game scene's builder wires it.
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
  /// The next-page button while the story is on screen; null otherwise.
  virtual engine::Selectable* ShownNextButton() const { return nullptr; }
};

/// What the flow controller asks of the tutorial popup: take the stored
/// tutorial status.
class ITutorialPopup {
 public:
  virtual ~ITutorialPopup() = default;
  virtual void SetTutorialStatus(int tutorialStatus) = 0;
};

/// What the selection preserver reads from the game scene: the flow
/// controller's screen and popup controls and the first-run tutorial's
/// state. The game scene's manager (or a component beside it) implements it
/// and registers with `EventSystemPreserver::SetGameScene`; the splash scene
/// registers nothing.
class ISelectionPreserverScene {
 public:
  /// The values of `CurrentScreen` the preserver tells apart.
  static constexpr int SCREEN_MAIN_MENU = 0;
  static constexpr int SCREEN_MAIN_GAME = 1;

  virtual ~ISelectionPreserverScene() = default;

  /// The flow controller's current screen (main menu 0, main game 1,
  /// gallery 2, options 3).
  virtual int CurrentScreen() const = 0;
  virtual engine::Selectable* CluePopupCloseButton() const = 0;
  /// The new-doll popup's content, active while that popup is up.
  virtual engine::GameObject* PopupNewDollContent() const = 0;
  virtual engine::Selectable* NewDollPopupCloseButton() const = 0;
  virtual engine::Selectable* PreClosingStoryCloseButton() const = 0;
  virtual engine::Selectable* PlayButton() const = 0;
  /// The next-page button of a paged story (the opening or the closing one)
  /// on screen, which the remote must keep over the menu under it; null
  /// when no story shows.
  virtual engine::Selectable* StoryOnScreenButton() const { return nullptr; }
  /// The flow controller's default selection in the main game.
  virtual void SelectPauseButton() = 0;

  /// Whether the scene has a first-run tutorial manager at all.
  virtual bool HasTutorial() const = 0;
  virtual bool TutorialIsActive() const = 0;
  virtual int CurrentTutorialStep() const = 0;
  /// The clue popup's button, which the tutorial's third step wants.
  virtual engine::Selectable* CluePopupButton() const = 0;
};

}  // namespace Velmo
