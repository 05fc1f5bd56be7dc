#pragma once

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/Seams.h"
#include "game/ui/popup/PopupSelection.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmo {

class GameDataManager;
class TutorialDotManager;

/// One page of the help: a picture and the phrase key of its words.
struct TutorialDataStruct {
  std::shared_ptr<engine::Sprite> TutImg;
  std::string TutDetail;
};

/// The picture-book help: pages of picture and words with previous, next and
/// finish buttons and a row of page dots. Every opening starts at the first
/// page; the back button shows only once the tutorial is done.
class PopupTutorial : public PopupSelection, public ITutorialPopup {
 public:
  enum TutorialStatusValue { NotYet = 0, Done = 1 };

  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  engine::Ref<engine::Image> CurrentTutorialImage;
  engine::Ref<engine::Button> PreviousButton, NextButton, FinishButton, BackButton;
  std::vector<TutorialDataStruct> TutorialData;
  engine::Ref<::Velmo::TutorialDotManager> TutorialDotManager;
  int CurrentTutorial = 0;
  int TutorialStatus = NotYet;

  void Show() override;
  void NextButtonClicked();
  void PreviousButtonClicked();
  void UpdateTutorialDisplay();
  void SetTutorialImage(std::shared_ptr<engine::Sprite> newImage);
  /// The tutorial is done: stored, and saved by the progress store.
  void FinishTutorial();
  /// Stores the status; not yet done, the popup opens.
  void UpdateTutorialStatus(int status);
  void UpdateTutorialStatusVar(int status) { TutorialStatus = status; }
  /// What the flow controller hands over at start-up. The in-game tutorial
  /// teaches a new player, so the status is only stored here.
  void SetTutorialStatus(int tutorialStatus) override { UpdateTutorialStatusVar(tutorialStatus); }

 private:
  static void SetShown(engine::Button* button, bool shown);
  static bool IsShown(const engine::Button* button);
};

}  // namespace Velmo
