#pragma once

#include "engine/core/Component.h"
#include "game/ui/navigation/SelectionPreserver.h"

namespace Velmo {

class GameStatusManager;

/// What the selection preservers of the game scene read: the flow
/// controller's screen and popup controls and the tutorial's state. Sits
/// beside the flow controller and registers itself while it is enabled, so
/// a popup closing on a television falls back to the screen's own default
/// control rather than to nothing.
class SelectionScene : public engine::Behaviour, public ISelectionPreserverScene {
 public:
  engine::Ref<GameStatusManager> Status;

  int CurrentScreen() const override;
  engine::Selectable* CluePopupCloseButton() const override;
  engine::GameObject* PopupNewDollContent() const override;
  engine::Selectable* NewDollPopupCloseButton() const override;
  engine::Selectable* PreClosingStoryCloseButton() const override;
  engine::Selectable* PlayButton() const override;
  engine::Selectable* StoryOnScreenButton() const override;
  void SelectPauseButton() override;
  bool HasTutorial() const override;
  bool TutorialIsActive() const override;
  int CurrentTutorialStep() const override;
  engine::Selectable* CluePopupButton() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmo
