/*
 * Answers questions about the game scene for whoever reaches it through EventSystemPreserver,
 * where it is registered while enabled. Each answer is read afresh through Status, so nothing here
 * can go stale when a popup, story or tutorial changes. A missing link yields a neutral value,
 * such as null, false or -1, instead of a failure.
 */
#include "game/gameplay/flow/SelectionScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/flow/GameStatusManager.h"

namespace Velmo {

namespace {

engine::Selectable* ControlOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<engine::Selectable>() : nullptr;
}

// Either the status or its tutorial may be unset; both cases become null, so callers need a single
// test.
IGameTutorial* TutorialOf(const engine::Ref<GameStatusManager>& status) {
  return status ? status->GameTutorialManager.get() : nullptr;
}

}  // namespace

void SelectionScene::OnEnable() {
  EventSystemPreserver::SetGameScene(this);
}

void SelectionScene::OnDisable() {
  // Clears the registration only if it is still this object's. If another scene was enabled first,
  // its registration survives this one's late OnDisable.
  if (EventSystemPreserver::GameScene() == this) EventSystemPreserver::SetGameScene(nullptr);
}

int SelectionScene::CurrentScreen() const {
  const GameStatusManager* status = Status.get();
  // Screens run from 0 to 3, so -1 cannot be mistaken for MainMenu, which is 0.
  return status ? static_cast<int>(status->GetCurrentScreen()) : -1;
}

engine::Selectable* SelectionScene::CluePopupCloseButton() const {
  return Status ? ControlOf(Status->CluePopupCloseButton) : nullptr;
}

engine::GameObject* SelectionScene::PopupNewDollContent() const {
  return Status ? Status->PopupNewDollContent.get() : nullptr;
}

engine::Selectable* SelectionScene::NewDollPopupCloseButton() const {
  return Status ? ControlOf(Status->NewDollPopupCloseButton) : nullptr;
}

engine::Selectable* SelectionScene::PreClosingStoryCloseButton() const {
  return Status ? ControlOf(Status->PreClosingStoryCloseButton) : nullptr;
}

engine::Selectable* SelectionScene::PlayButton() const {
  return Status ? ControlOf(Status->PlayButton) : nullptr;
}

engine::Selectable* SelectionScene::StoryOnScreenButton() const {
  const GameStatusManager* status = Status.get();
  if (!status) return nullptr;
  // The opening story takes precedence: the ending is asked only when the opening is unset or
  // shows no next button.
  if (const IOpeningStory* opening = status->PopupOpeningStory.get())
    if (engine::Selectable* next = opening->ShownNextButton()) return next;
  const IGameStory* ending = status->GameStoryManager.get();
  return ending ? ending->ShownNextButton() : nullptr;
}

void SelectionScene::SelectPauseButton() {
  if (GameStatusManager* status = Status.get()) status->SelectPauseButton();
}

bool SelectionScene::HasTutorial() const {
  // True for a wired tutorial even while it is inactive; TutorialIsActive also asks whether it is
  // running.
  return TutorialOf(Status) != nullptr;
}

bool SelectionScene::TutorialIsActive() const {
  IGameTutorial* tutorial = TutorialOf(Status);
  return tutorial && tutorial->TutorialIsActive();
}

int SelectionScene::CurrentTutorialStep() const {
  IGameTutorial* tutorial = TutorialOf(Status);
  // Zero is the answer without a tutorial, so HasTutorial is what tells that case from a tutorial
  // reporting step 0.
  return tutorial ? tutorial->GetCurrentTutorialStep() : 0;
}

engine::Selectable* SelectionScene::CluePopupButton() const {
  IGameTutorial* tutorial = TutorialOf(Status);
  return tutorial ? tutorial->CluePopupSelectable() : nullptr;
}

}  // namespace Velmo
