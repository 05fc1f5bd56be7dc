/*
 * Listens for step changes while enabled and, when its own step comes up, starts a short task that
 * shows the manager's arrow at its rectangle.
 */
#include "game/tutorial/TutorialArrowSelect.h"

#include "game/core/Manager.h"
#include "game/tutorial/TutorialManager.h"

namespace Velmo {

void TutorialArrowSelect::OnEnable() {
  Manager* hub = Manager::GetInstance();
  _tutorial = hub ? hub->Tutorial : engine::Ref<TutorialManager>();
  if (TutorialManager* tutorial = _tutorial.get()) {
    engine::Ref<TutorialArrowSelect> self(this);
    _listener = tutorial->OnChangeStep.AddListener([self] {
      if (TutorialArrowSelect* select = self.get()) select->CheckArrow();
    });
  }
}

void TutorialArrowSelect::OnDisable() {
  // The id belongs to the manager kept by OnEnable, so it is removed there and not from one looked
  // up anew.
  if (TutorialManager* tutorial = _tutorial.get()) tutorial->OnChangeStep.RemoveListener(_listener);
  _listener = 0;
}

void TutorialArrowSelect::CheckArrow() {
  const TutorialManager* tutorial = _tutorial.get();
  if (tutorial && tutorial->CurrentStep == Step) StartTask(ShowArrow());
}

engine::Task TutorialArrowSelect::ShowArrow() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  const TutorialManager* tutorial = _tutorial.get();
  // The step may have moved on during the two frames; a stale task must not move the arrow.
  if (!tutorial || tutorial->CurrentStep != Step) co_return;
  if (TutorialArrow* arrow = tutorial->Arrow.get()) arrow->Show(Rect.get(), Direction);
}

}  // namespace Velmo
