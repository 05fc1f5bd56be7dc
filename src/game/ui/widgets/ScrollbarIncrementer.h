#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Scrollbar.h"

namespace Velmo {

/// A scroll arrow: each press steps the scrollbar, and holding it repeats.
class ScrollbarIncrementer : public engine::Behaviour {
 public:
  engine::Ref<engine::Scrollbar> Scrollbar;
  /// Delivers the arrow's pointer down and up; off at the end it scrolls to.
  engine::Ref<engine::EventTrigger> Trigger;
  engine::Ref<engine::Button> ButtonAction;
  float Step = 0.1f;
  /// Seconds between steps while held.
  float HoldFrequency = 0.1f;

  /// Value + `Step`, clamped to 0..1; the trigger stays enabled only while
  /// the value is not 1; `ButtonAction` made interactable.
  void Increment();
  /// Value - `Step`, clamped; the trigger stays enabled only while the value
  /// is not 0; `ButtonAction` made interactable.
  void Decrement();
  /// Starts the repeat: one step every `HoldFrequency` seconds, the first one
  /// `HoldFrequency` after the press.
  void OnPointerDown(bool increment);
  void OnPointerUp();

 private:
  engine::Task Repeat(bool increment);
  void StepBy(float delta, float stopValue);

  engine::TaskHandle _routine;
};

}  // namespace Velmo
