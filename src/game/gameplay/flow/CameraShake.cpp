#include "game/gameplay/flow/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/flow/GameplayUI.h"

namespace Velmo {

void CameraShake::BeginCameraShake(float duration) {
  // A second shake starts from the framing the first one shook.
  if (_shake.IsRunning()) {
    StopTask(_shake);
    transform()->SetLocalPosition(InitialPos);
  }
  _shake = StartTask(Shake(duration));
}

void CameraShake::StopShake() {
  if (!_shake.IsRunning()) return;
  StopTask(_shake);
  _shake = {};
  Finish();
}

void CameraShake::Finish() {
  transform()->SetLocalPosition(InitialPos);
  _shaking = false;
  if (::Velmo::GameplayUI* ui = GameplayUI.get()) ui->CameraShakeIsDone();
}

engine::Task CameraShake::Shake(float duration) {
  engine::Transform* self = transform();
  InitialPos = self->localPosition();
  float radius = DefaultShakeStrength;
  if (engine::Camera* camera = engine::Camera::main(); camera && DefaultOrthographicSize > 0)
    radius *= camera->orthographicSize() / DefaultOrthographicSize;
  _shaking = true;
  // The clock runs ahead of game time on purpose: a 2.5 shake lasts about
  // 1.5 seconds at 60 frames per second.
  float clock = 0;
  while (clock < duration) {
    const engine::Vec2 offset = engine::Random::InsideUnitCircle() * radius;
    self->SetLocalPosition({InitialPos.x + offset.x, InitialPos.y + offset.y, -10});
    co_await engine::WaitForSeconds(0.05f);
    clock += 0.1f + engine::Time::deltaTime();
  }
  Finish();
}

}  // namespace Velmo
