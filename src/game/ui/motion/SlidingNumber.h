#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Text;
}

namespace Velmo {

/// A label that counts to a new number instead of jumping: every change
/// takes 1 / `AnimationTime` seconds whatever its size, and 0.2 seconds
/// after the count arrives `OnFinishSliding` is raised.
class SlidingNumber : public engine::Behaviour {
 public:
  static constexpr float FINISH_DELAY = 0.2f;

  engine::Ref<engine::Text> Text;
  float AnimationTime = 1.5f;
  engine::Event<> OnFinishSliding;

  /// Counts from the shown number to `value`.
  void SetNumber(float value);
  /// Counts from the shown number to the previous target plus `value`.
  void AddToNumber(float value);
  /// Shows 0 from now on, with no count pending (the label follows at the
  /// next change).
  void ResetCurrentNumber();
  /// The target number.
  float GetNumber() const { return _desiredNumber; }
  /// The number shown now.
  float CurrentNumber() const { return _currentNumber; }

 protected:
  void Update() override;

 private:
  void ShowCurrent();
  engine::Task RaiseFinish();

  float _desiredNumber = 0.0f;
  float _initialNumber = 0.0f;
  float _currentNumber = 0.0f;
};

}  // namespace Velmo
