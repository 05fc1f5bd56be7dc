#include "game/ui/motion/Flicker.h"

#include "engine/core/GameObject.h"
#include "game/core/Util.h"

namespace Velmo {

namespace {
// Half cycles are summed as floats; this keeps 0.2 x 5 from falling a hair
// short of 1.0 and adding a whole extra cycle.
constexpr float TIMER_TOLERANCE = 1e-4f;
}  // namespace

void Flicker::SetFlicker(float seconds, std::function<void()> callback) {
  StopTask(_routine);
  _routine = {};
  auto handle = StartTask(Run(seconds, std::move(callback)));
  if (handle.IsRunning()) _routine = handle;
}

void Flicker::StopFlicker() {
  StopTask(_routine);
  _routine = {};
  ShowAll(true);
}

void Flicker::OnDisable() {
  StopFlicker();
}

void Flicker::ShowAll(bool visible) {
  for (const auto& object : Objects)
    if (object) object->SetActive(visible);
}

engine::Task Flicker::Run(float seconds, std::function<void()> callback) {
  int halfCycles = 0;
  while (true) {
    if (halfCycles * FLICKER_DELAY + TIMER_TOLERANCE >= seconds) {
      _routine = {};
      Util::ExecuteCallback(callback);
      co_return;
    }
    ShowAll(false);
    co_await engine::WaitForSeconds(FLICKER_DELAY);
    ++halfCycles;
    ShowAll(true);
    co_await engine::WaitForSeconds(FLICKER_DELAY);
    ++halfCycles;
  }
}

}  // namespace Velmo
