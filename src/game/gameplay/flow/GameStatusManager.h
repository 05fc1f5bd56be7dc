#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/services/IReviewFlow.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/Screens.h"

#include <optional>
#include <string>

namespace Velmo {

class PauseButton;
class ClueButton;
class AngryBar;
class GamePointManager;
class GameDifficultyManager;
class GameDollsManager;
class GameDataManager;
class DollManager;
class BodyPartsManager;
class Camera2D;
class CameraZoom;
class SewEffect;
class GameplayUI;

/// The spine of the game scene: the four screens, the run-wide flags, the
/// doll on the table and every transition that ends or restarts a run.
/// The game-over popup, the jumpscares, the opening story and the tutorial
/// are reached through small interfaces (see game/core/Seams.h) so the scene runs
/// complete without them: with no jumpscares the fail effect leads straight
/// to the game-over popup, and with no popup the run ends on the main menu.
class GameStatusManager : public engine::Behaviour {
 public:
  Screens CurrentScreen = Screens::MainMenu;
  engine::Ref<engine::GameObject> MainGameUI;
  engine::Ref<engine::GameObject> MainMenuUI;
  engine::Ref<engine::GameObject> GalleryUI;
  engine::Ref<engine::GameObject> OptionUI;

  /// The seams the game scene's builder wires; each may be unset.
  SeamRef<ITutorialPopup> PopupTutorial;
  SeamRef<IOpeningStory> PopupOpeningStory;
  SeamRef<IJumpscares> JumpscareManager;
  SeamRef<IGameOverPopup> PopupGameOver;
  SeamRef<IGameTutorial> GameTutorialManager;
  SeamRef<IGameStory> GameStoryManager;

  engine::Ref<engine::GameObject> PopupNewDollContent;
  engine::Ref<engine::GameObject> PopupBridgingStoryContent;
  engine::Ref<engine::GameObject> PopupClueContent;

  engine::Ref<::Velmo::PauseButton> PauseButton;
  engine::Ref<::Velmo::ClueButton> ClueButton;
  engine::Ref<::Velmo::AngryBar> AngryBar;
  engine::Ref<::Velmo::GamePointManager> GamePointManager;
  engine::Ref<::Velmo::GameDifficultyManager> GameDifficultyManager;
  engine::Ref<::Velmo::GameDollsManager> GameDollsManager;
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  engine::Ref<::Velmo::Camera2D> Camera;
  engine::Ref<::Velmo::CameraZoom> CameraZoom;
  engine::Ref<::Velmo::GameplayUI> GameplayUI;
  engine::Ref<::Velmo::SewEffect> SuccessEffect;
  engine::Ref<::Velmo::SewEffect> FailEffect;

  bool IsPaused = false;
  bool IsGameOver = false;
  bool HasRevived = false;
  float MutingBGMDuration = 1.5f;

  engine::Ref<engine::GameObject> CluePopupCloseButton;
  engine::Ref<engine::GameObject> NewDollPopupCloseButton;
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> PausePopupResumeButton;
  engine::Ref<engine::GameObject> PreClosingStoryCloseButton;
  /// The sew button, selected after a revive when a part is being sewn.
  engine::Ref<engine::GameObject> SewButton;

  // Screens.
  void ChangeScreen(Screens newScreen);
  /// The menu's buttons; each does nothing while a popup or a story covers
  /// the menu (a remote's OK must not reach the menu under the ending).
  void PlayButtonClicked() { MenuButtonClicked(Screens::MainGame); }
  void GalleryButtonClicked() { MenuButtonClicked(Screens::Gallery); }
  void OptionButtonClicked() { MenuButtonClicked(Screens::Option); }
  /// A popup or a story is over the main menu.
  bool MenuIsCovered() const;
  void TutorialChangeScreen();

  // Sewing.
  void SewButtonClicked();
  void TutorialSewButtonClicked();

  // The end of a run and its continuations.
  void GameOver(int code);
  void GameOver();
  void FailEffectAnimIsFinished();
  void ShowGameOverPopup();
  void ReviveButtonClicked();
  void Revive();
  void RetryButtonClicked();
  void Retry();
  void MainMenuButtonClicked();
  void ToMainMenu();
  void ShowSuccessEffect(::Velmo::BodyPartsManager* theCaller);

  // Pause.
  void SetPause(bool newStatus) { IsPaused = newStatus; }
  bool GetPause() const { return IsPaused; }
  void UnPause();
  void PauseButtonClicked();

  // Selection on a television.
  void SelectPauseButton();
  void SetPlayButtonSelected();
  void SetPreClosingStoryCloseButtonSelected();
  /// After the clue: the remote goes to the part buttons on offer (the
  /// leftmost), so the next OK picks a part rather than pausing. Nothing
  /// while no part is offered or the tutorial leads the selection.
  void SelectOfferedPart();

  void UpdateVolume();
  void SetFirstTimePlayingAndTutorialStatus(bool firstTimePlayingStatus, int tutorialStatus);
  void ShowTutorial();
  void FinishTutorial();
  void RequestReview();
  void ResetCamera();

  DollManager* GetCurrentDoll() const;
  void SetCurrentDoll(DollManager* doll);
  bool GetHasRevived() const { return HasRevived; }
  bool GetGameOverStatus() const { return IsGameOver; }
  Screens GetCurrentScreen() const { return CurrentScreen; }
  ::Velmo::GameDataManager* GetGameDataManager() const;
  ::Velmo::ClueButton* GetClueButton() const;
  ::Velmo::PauseButton* GetPauseButton() const;
  engine::GameObject* GetPopupNewDollContent() const { return PopupNewDollContent.get(); }
  bool GetFirstTimePlaying() const { return _firstTimePlaying; }
  int GetTutorialStatus() const { return _tutorialStatus; }

 private:
  engine::GameObject* ScreenRoot(Screens screen) const;
  void MenuButtonClicked(Screens screen);
  void ResetRunCounters();
  void RestoreAfterGameOver(bool showStringLines);
  void ShowSewingPieces(bool shown, bool stringLines);
  IGameOverPopup* GameOverPopup() const;
  IJumpscares* Jumpscares() const;
  void AfterRewardedAd();
  bool TutorialActive() const;
  engine::Task ReviewTask();
  engine::Task EndRunWithoutPopup();
  /// Seconds a game over without its popup stays on screen.
  static constexpr float GAME_OVER_HOLD = 1.0f;

  engine::Ref<DollManager> _currentDoll;
  bool _firstTimePlaying = false;
  int _tutorialStatus = 0;
  bool _rewardGranted = false;
  std::optional<engine::services::ReviewRequestResult> _reviewRequest;
  std::optional<engine::services::ReviewErrorCode> _reviewLaunch;
};

}  // namespace Velmo
