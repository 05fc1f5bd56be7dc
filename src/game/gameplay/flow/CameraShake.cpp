#include "game/gameplay/flow/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/flow/GameplayUI.h"

namespace Velmo {

namespace {

// The knock, in world units at the default size: a hard first jolt to one
// side and three smaller ones back, a frame pair each (about a quarter of a
// second in all).
constexpr engine::Vec2 KNOCK[] = {{0.12f, -0.05f}, {-0.08f, 0.03f}, {0.04f, -0.015f}, {-0.015f, 0}};
constexpr float KNOCK_STEP = 1.0f / 30.0f;

}  // namespace

void CameraShake::Jolt() {
  // A jumpscare's shake owns the camera; a knock during a knock starts over.
  if (_shaking) return;
  if (_jolt.IsRunning()) {
    StopTask(_jolt);
    transform()->SetLocalPosition(_joltFrom);
  }
  _jolt = StartTask(Knock());
}

engine::Task CameraShake::Knock() {
  engine::Transform* self = transform();
  const engine::Vec3 from = self->localPosition();
  _joltFrom = from;
  float scale = 1;
  if (engine::Camera* camera = engine::Camera::main(); camera && DefaultOrthographicSize > 0)
    scale = camera->orthographicSize() / DefaultOrthographicSize;
  engine::Vec3 placed = from;
  for (const engine::Vec2 step : KNOCK) {
    placed = {from.x + step.x * scale, from.y + step.y * scale, from.z};
    self->SetLocalPosition(placed);
    co_await engine::WaitForSeconds(KNOCK_STEP);
    // Moved by someone else (a zoom, a shake, a reset): theirs now.
    if (_shaking || self->localPosition() != placed) co_return;
  }
  self->SetLocalPosition(from);
}

void CameraShake::BeginCameraShake(float duration) {
  // A second shake starts from the framing the first one shook.
  if (_shake.IsRunning()) {
    StopTask(_shake);
    transform()->SetLocalPosition(InitialPos);
  }
  if (_jolt.IsRunning()) {
    StopTask(_jolt);
    transform()->SetLocalPosition(_joltFrom);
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
