/*
 * Carries the remote's selection across a panel's opening and closing. Enabling the component runs
 * `Preserve`, which stores the event system's selected object on Android TV; disabling it runs
 * `Release`, which compares that object with the present selection and the registered game scene.
 * A remembered object that is still active goes through `KeepSelection`, a hidden one through
 * `SelectScreenDefault`. The scene pointer is shared by all preservers, while the remembered
 * object belongs to each one.
 */
#include "game/ui/navigation/SelectionPreserver.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/Helper.h"
#include "game/core/NavigationHelper.h"

#include <string>

namespace Velmo {
namespace {

// Null counts as inactive, so accessor results can be passed in unchecked, and a true result means
// the pointer may be dereferenced. A control under a hidden parent is inactive too.
bool IsActive(const engine::Selectable* selectable) {
  return selectable && selectable->gameObject()->activeInHierarchy();
}

}  // namespace

void EventSystemPreserver::RefuseGameScene(const engine::Component* scene) {
  engine::Log::Warning("EventSystemPreserver: {} does not describe a game scene",
                       scene ? scene->name() : std::string("nothing"));
}

void EventSystemPreserver::Preserve() {
  engine::EventSystem* system = NavigationHelper::CurrentEventSystem();
  if (!Helper::IsAndroidTv()) {
    // With nothing remembered, the matching `Release` returns at once, so touch devices never get
    // a selection back.
    _previousSelectedObject = nullptr;
    if (system) system->SetSelectedGameObject(nullptr);
    return;
  }
  _previousSelectedObject = system ? system->currentSelectedGameObject() : nullptr;
}

namespace {

void Select(engine::EventSystem* system, engine::GameObject* target) {
  if (system) system->SetSelectedGameObject(target);
}

// The remembered control is still on screen: keep it, unless a popup above
// it or the tutorial wants the remote.
void KeepSelection(engine::GameObject* previous, engine::GameObject* current,
                   ISelectionPreserverScene* scene, engine::EventSystem* system) {
  engine::Log::Warning("{} is active", previous->name());
  // An active tutorial ends the method at any step: step 3 selects the clue button, while step 2
  // leaves the selection untouched.
  if (scene && scene->HasTutorial() && scene->TutorialIsActive()) {
    engine::Log::Warning("Tutorial override");
    if (scene->CurrentTutorialStep() == EventSystemPreserver::TUTORIAL_CLUE_STEP)
      Helper::SetSelectSelectable(scene->CluePopupButton());
    return;
  }
  std::string message =
      "Generic: Currently selected object exists and is active in the hierarchy, keep "
      "selecting it";
  // Only the logged message differs for this name; the selection follows the same path.
  if (previous->name() == "PauseButton") {
    engine::Log::Warning("Pause alert");
    message =
        "Pause: Currently selected object exists and is active in the hierarchy, keep "
        "selecting it";
  }
  if (scene && IsActive(scene->CluePopupCloseButton())) {
    Select(system, scene->CluePopupCloseButton()->gameObject());
    return;
  }
  // An open doll popup blocks the steps below even when it has no close button; the selection then
  // stays as it is.
  const engine::GameObject* newDoll = scene ? scene->PopupNewDollContent() : nullptr;
  if (newDoll && newDoll->activeInHierarchy()) {
    if (engine::Selectable* close = scene->NewDollPopupCloseButton())
      Select(system, close->gameObject());
    return;
  }
  // A live selection made in the meantime wins; the remembered control returns only when the
  // current one is null or hidden.
  if (current && current->activeInHierarchy()) {
    engine::Log::Warning("{}", message);
    return;
  }
  Select(system, previous);
}

// The remembered control has gone: fall back to the screen's default.
void SelectScreenDefault(const engine::GameObject* previous, const engine::GameObject* current,
                         ISelectionPreserverScene& scene) {
  if (scene.CurrentScreen() == ISelectionPreserverScene::SCREEN_MAIN_GAME) {
    engine::Log::Warning("{} is not active. Selecting the default button for the current screen",
                         previous->name());
    if (current) engine::Log::Warning("Currently selected object is: {}", current->name());
    scene.SelectPauseButton();
  }
  // Screens other than these two have no default here, so their selection is left alone.
  if (scene.CurrentScreen() != ISelectionPreserverScene::SCREEN_MAIN_MENU) return;
  // The notice before the ending gives way to the ending's pages: the
  // remote stays on them, not on Play under the story.
  if (IsActive(scene.StoryOnScreenButton())) {
    engine::Log::Warning("In the main menu, a story is open");
    Helper::SetSelectSelectable(scene.StoryOnScreenButton());
  } else if (IsActive(scene.PreClosingStoryCloseButton())) {
    engine::Log::Warning("In the main menu, pre-closing story popup is open");
    Helper::SetSelectSelectable(scene.PreClosingStoryCloseButton());
  } else {
    engine::Log::Warning("In the main menu, select the play button");
    Helper::SetSelectSelectable(scene.PlayButton());
  }
}

}  // namespace

void EventSystemPreserver::Release() {
  engine::GameObject* previous = _previousSelectedObject.get();
  // Also covers a remembered object destroyed while the panel was open.
  if (!previous) return;
  engine::Log::Warning("Caller: {}", gameObject()->name());
  engine::Log::Warning("Selected object: {}", previous->name());

  engine::EventSystem* system = NavigationHelper::CurrentEventSystem();
  engine::GameObject* current = system ? system->currentSelectedGameObject() : nullptr;
  ISelectionPreserverScene* scene = GameScene();
  // A null scene is fine for an active object, but the fallback needs one and is skipped without
  // it.
  if (previous->activeInHierarchy())
    KeepSelection(previous, current, scene, system);
  else if (scene)
    SelectScreenDefault(previous, current, *scene);
}

}  // namespace Velmo
