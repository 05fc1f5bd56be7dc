#include "game/ui/motion/SlidingNumber.h"

#include "engine/core/Time.h"
#include "engine/render/Text.h"

#include <fmt/format.h>
#include <cmath>

namespace Velmo {

void SlidingNumber::SetNumber(float value) {
  _initialNumber = _currentNumber;
  _desiredNumber = value;
}

void SlidingNumber::AddToNumber(float value) {
  _initialNumber = _currentNumber;
  _desiredNumber += value;
}

void SlidingNumber::ResetCurrentNumber() {
  // The target and the start go with the shown number: were the target
  // kept, the label would count back up to it on its own.
  _currentNumber = 0.0f;
  _initialNumber = 0.0f;
  _desiredNumber = 0.0f;
}

void SlidingNumber::Update() {
  if (_currentNumber == _desiredNumber) return;
  const float span = _desiredNumber - _initialNumber;
  _currentNumber += AnimationTime * engine::Time::deltaTime() * span;
  const bool arrived =
      span >= 0 ? _currentNumber >= _desiredNumber : _currentNumber <= _desiredNumber;
  if (arrived) {
    _currentNumber = _desiredNumber;
    StartTask(RaiseFinish());
  }
  ShowCurrent();
}

void SlidingNumber::ShowCurrent() {
  if (!Text) return;
  // Whole numbers, halves away from zero; never "-0".
  long rounded = std::lround(_currentNumber);
  Text->SetText(fmt::format("{}", rounded));
}

engine::Task SlidingNumber::RaiseFinish() {
  co_await engine::WaitForSeconds(FINISH_DELAY);
  OnFinishSliding.Invoke();
}

}  // namespace Velmo
