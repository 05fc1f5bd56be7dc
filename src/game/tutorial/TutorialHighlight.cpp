/*
 * Moves an interface element onto the tutorial canvas and back as steps change. Start records the
 * home place, OnEnable subscribes to OnChangeStep, and each change reaches CheckHighlight, which
 * starts Lift or calls SetOriginParent. _isChange tells whether the element is lifted: Lift sets
 * it, going home clears it.
 */
#include "game/tutorial/TutorialHighlight.h"

#include "engine/core/GameObject.h"
#include "game/core/Manager.h"
#include "game/tutorial/TutorialManager.h"

#include <algorithm>

namespace Velmo {

void TutorialHighlight::OnEnable() {
  Manager* hub = Manager::GetInstance();
  _tutorial = hub ? hub->Tutorial : engine::Ref<TutorialManager>();
  if (TutorialManager* tutorial = _tutorial.get()) {
    // The listener holds a Ref and checks it at call time instead of capturing a raw this.
    engine::Ref<TutorialHighlight> self(this);
    _listener = tutorial->OnChangeStep.AddListener([self] {
      if (TutorialHighlight* highlight = self.get()) highlight->CheckHighlight();
    });
  }
}

void TutorialHighlight::OnDisable() {
  if (TutorialManager* tutorial = _tutorial.get()) tutorial->OnChangeStep.RemoveListener(_listener);
  _listener = 0;
}

void TutorialHighlight::Start() {
  if (!Parent) Parent = transform()->parent();
  _childIndex = transform()->GetSiblingIndex();
  if (const engine::RectTransform* rect = Rect.get()) _originPosition = rect->anchoredPosition();
  _isChange = false;
}

bool TutorialHighlight::ListsCurrentStep() const {
  const TutorialManager* tutorial = _tutorial.get();
  return tutorial && std::find(Steps.begin(), Steps.end(), tutorial->CurrentStep) != Steps.end();
}

void TutorialHighlight::NextStep() {
  TutorialManager* tutorial = _tutorial.get();
  if (tutorial && tutorial->IsInitialize && ListsCurrentStep()) tutorial->NextStep();
}

void TutorialHighlight::CheckNextStep() {
  TutorialManager* tutorial = _tutorial.get();
  if (!tutorial || !tutorial->IsInitialize || !ListsCurrentStep()) return;
  tutorial->Hide();
  // Goes home before the advance, so the step change can start a fresh Lift if the next step lists
  // the element too.
  SetOriginParent();
  tutorial->CheckNextStep(tutorial->CurrentStep);
}

void TutorialHighlight::SetOriginParent() {
  transform()->SetParent(Parent.get(), false);
  // The index counts among the current parent's children, so it is set after the reparenting.
  transform()->SetSiblingIndex(_childIndex);
  if (engine::RectTransform* rect = Rect.get()) rect->SetAnchoredPosition(_originPosition);
  _isChange = false;
}

void TutorialHighlight::CheckHighlight() {
  if (ListsCurrentStep())
    StartTask(Lift());
  else if (_isChange)
    SetOriginParent();
}

engine::Task TutorialHighlight::Lift() {
  co_await engine::NextFrame{};
  // A step that began meanwhile and does not list the element found it
  // still at home; lifting it now would leave it on the canvas for a step.
  if (!ListsCurrentStep()) co_return;
  const TutorialManager* tutorial = _tutorial.get();
  engine::GameObject* canvas = tutorial ? tutorial->Parent.get() : nullptr;
  if (!canvas) co_return;
  engine::Transform* parent = canvas->transform();
  transform()->SetParent(parent);
  const int count = parent->childCount();
  // The count already includes this element. With 5 children a priority element gets index 4,
  // another gets 2 and leaves two siblings after it; max keeps small counts at 0.
  transform()->SetSiblingIndex(IsPriority ? count - 1 : std::max(0, count - 3));
  _isChange = true;
}

}  // namespace Velmo
