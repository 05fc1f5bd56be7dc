/*
 * Moves the tutorial on when its current step is among the listed triggers, reading the step
 * afresh for each; before the manager is initialised nothing advances.
 */
#include "game/tutorial/TutorialCheckTrigger.h"

#include "game/core/Manager.h"
#include "game/tutorial/TutorialManager.h"

namespace Velmo {

void TutorialCheckTrigger::CheckTutorialTrigger() {
  Manager* hub = Manager::GetInstance();
  TutorialManager* tutorial = hub ? hub->Tutorial.get() : nullptr;
  if (!tutorial) return;
  for (Enum::TutorialTrigger trigger : Triggers)
    if (tutorial->IsInitialize && static_cast<int>(trigger) == tutorial->CurrentStep)
      tutorial->NextStep();
}

}  // namespace Velmo
