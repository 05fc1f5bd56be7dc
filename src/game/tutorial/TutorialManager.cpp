/*
 * Counts the tutorial through its steps and announces each advance. Initialize builds the canvas
 * and its markers once, then restarts the count; taps arrive through CheckNextStep and triggers
 * through CheckTriggerStep, and both end in NextStep. NextStep hides the markers, works out the
 * new CurrentStep from the game data, then schedules the step's call and raises OnChangeStep.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "game/core/Const.h"
#include "game/data/DataStatic.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/popup/PopupBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Velmo {
namespace {

const GameDataSO* TutorialData() {
  DataStatic* data = DataStatic::GetInstance();
  return data ? &data->GameDataSO() : nullptr;
}

// Null when the prefab cannot be instantiated or lacks T; Initialize stores the result as it is,
// and Hide checks for null.
template <class T>
T* Build(std::string_view path, engine::Transform* parent) {
  engine::GameObject* go = engine::Resources::Instantiate(std::string(path), parent);
  if (!go) return nullptr;
  T* component = go->GetComponent<T>();
  if (!component) engine::Log::Warning("Tutorial: {} has no {}", path, engine::DottedTypeName<T>());
  return component;
}

}  // namespace

void TutorialManager::Initialize() {
  if (!IsInitialize) {
    if (engine::GameObject* canvas = engine::Resources::Instantiate(
            std::string(Const::RESLOC_TUTORIAL_CANVAS), transform())) {
      Parent = canvas;
      engine::Transform* parent = canvas->transform();
      Box = Build<TutorialBox>(Const::RESLOC_TUTORIAL_BOX, parent);
      Arrow = Build<TutorialArrow>(Const::RESLOC_TUTORIAL_ARROW, parent);
      Overlay = Build<TutorialOverlay>(Const::RESLOC_TUTORIAL_OVERLAY, parent);
    }
    IsInitialize = true;
  }
  PopupBase::HideAllActivePopup();
  CurrentStep = MULTIPLIER;
  NextStep();
}

void TutorialManager::FromStart() {
  if (!IsInitialize) {
    engine::Log::Warning("Tutorial: FromStart before Initialize");
    return;
  }
  CurrentStep = MULTIPLIER;
  NextStep();
}

void TutorialManager::NextStep() {
  Hide();

  const int section = CurrentSection();
  int count = 0;
  const GameDataSO* data = TutorialData();
  // Sections count from 1 and the array from 0; the lower bound is tested before the cast to an
  // unsigned type.
  if (data && section >= 1 && static_cast<size_t>(section) <= data->TutorialSectionStep.size()) {
    count = data->TutorialSectionStep[static_cast<size_t>(section - 1)];
  } else {
    // Past the last section the data defines no steps: every further advance
    // opens the next section, so the counter still moves forward.
    engine::Log::Warning("Tutorial: section {} has no step count", section);
  }
  // With 3 paces in section 1, 1002 goes to 1003, and 1003 goes to 2001 since pace 4 exceeds 3.
  if ((CurrentStep + 1) % MULTIPLIER > count)
    CurrentStep = JoinStep(section + 1, 1);
  else
    CurrentStep += 1;

  Invoke(fmt::format("Step_{0}", CurrentStep), 0);
  // Listeners read CurrentStep, so this is raised after the new value is stored.
  OnChangeStep.Invoke();
}

bool TutorialManager::CheckNextStep(int step) {
  if (!IsInitialize) return false;
  if (const GameDataSO* data = TutorialData()) {
    const auto& excluded = data->TutorialExcludeStepArray;
    if (std::find(excluded.begin(), excluded.end(), step) != excluded.end()) return false;
  }
  NextStep();
  return true;
}

// A repeated trigger does not advance twice, because the first one has already changed
// CurrentStep.
bool TutorialManager::CheckTriggerStep(int trigger) {
  if (!IsInitialize || trigger != CurrentStep) return false;
  NextStep();
  return true;
}

void TutorialManager::Hide() {
  if (TutorialBox* box = Box.get()) box->Hide();
  if (TutorialArrow* arrow = Arrow.get()) arrow->Hide();
  if (TutorialOverlay* overlay = Overlay.get()) overlay->Hide();
}

// Reads CurrentStep, so call it before advancing to put back the elements of the step being left.
void TutorialManager::HideCurrentHighlightObject() {
  for (TutorialHighlight* highlight : engine::FindObjectsOfType<TutorialHighlight>()) {
    const auto& steps = highlight->Steps;
    if (std::find(steps.begin(), steps.end(), CurrentStep) != steps.end())
      highlight->SetOriginParent();
  }
}

}  // namespace Velmo
