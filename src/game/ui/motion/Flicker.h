#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace Velmo {

/// Blinks a set of objects off and on in 0.4-second cycles (2.5 blinks a
/// second, below the three a second that is safe for players sensitive to
/// flashing), always ending with them shown.
class Flicker : public engine::Behaviour {
 public:
  static constexpr float FLICKER_DELAY = 0.2f;

  std::vector<engine::Ref<engine::GameObject>> Objects;

  /// Stops any flicker and blinks for `seconds`, rounded up to whole
  /// cycles; then runs `callback` once.
  void SetFlicker(float seconds, std::function<void()> callback = nullptr);
  /// Stops and shows every object.
  void StopFlicker();
  bool IsFlickering() const { return _routine.IsRunning(); }

 protected:
  void OnDisable() override;

 private:
  engine::Task Run(float seconds, std::function<void()> callback);
  void ShowAll(bool visible);

  engine::TaskHandle _routine;
};

}  // namespace Velmo
