/*
 * Steps a scrollbar up or down, either by direct call or repeatedly from a task that runs between
 * pointer down and pointer up.
 */
#include "game/ui/widgets/ScrollbarIncrementer.h"

#include "engine/core/Math.h"

namespace Velmo {

void ScrollbarIncrementer::StepBy(float delta, float stopValue) {
  engine::Scrollbar* bar = Scrollbar.get();
  if (!bar) return;
  const float value = engine::math::Clamp01(bar->value() + delta);
  bar->SetValue(value);
  // From 0.95, a step of 0.1 clamps to 1 and turns the trigger off when incrementing.
  if (engine::EventTrigger* trigger = Trigger.get()) trigger->SetEnabled(bar->value() != stopValue);
  if (engine::Button* button = ButtonAction.get()) button->SetInteractable(true);
}

void ScrollbarIncrementer::Increment() {
  StepBy(Step, 1.0f);
}

void ScrollbarIncrementer::Decrement() {
  StepBy(-Step, 0.0f);
}

void ScrollbarIncrementer::OnPointerDown(bool increment) {
  // Ends an earlier repeat, so a second press without a release does not leave two loops stepping.
  StopTask(_routine);
  _routine = StartTask(Repeat(increment));
}

void ScrollbarIncrementer::OnPointerUp() {
  StopTask(_routine);
}

engine::Task ScrollbarIncrementer::Repeat(bool increment) {
  for (;;) {
    co_await engine::WaitForSeconds(HoldFrequency);
    increment ? Increment() : Decrement();
  }
}

}  // namespace Velmo
