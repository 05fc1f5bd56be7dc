/*
 * Plays a doll's pre-jumpscare state on the Animator, while calls registered by name in Awake
 * drive the camera, the canvas and the sounds. PreJumpscareAnimFinished then hands control to the
 * jumpscares. Canvas changes made for a shake last until ResetCanvas, which CameraShakeIsDone runs
 * before it starts the next state. Each wired reference is tested before use, so an unset one
 * skips its step.
 */
#include "game/gameplay/flow/GameplayUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Canvas.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/CameraZoom.h"

namespace Velmo {

// The static local is built on the first call and shared by all instances, so a listener can
// subscribe before any GameplayUI exists.
engine::Event<>& GameplayUI::GameplayUIEnabled() {
  static engine::Event<> event;
  return event;
}

engine::Event<>& GameplayUI::GameplayUIDisabled() {
  static engine::Event<> event;
  return event;
}

void GameplayUI::Awake() {
  RegisterCall("PreJumpscareAnimFinished", [this] { PreJumpscareAnimFinished(); });
  RegisterCall("RotateCamera", [this] { RotateCamera(); });
  RegisterCall("BeginCameraShake", [this] { BeginCameraShake(); });
  RegisterCall("ReadyCanvasForShake", [this] { ReadyCanvasForShake(); });
  RegisterCall("PlaySfx", [this](int index) { PlaySfx(index); });
}

void GameplayUI::ShowGameplayUI() {
  transform()->SetLocalScale({1, 1, 1});
}
void GameplayUI::HideGameplayUI() {
  // Zero scale hides the interface without deactivating the object, so this call does not itself
  // raise GameplayUIDisabled.
  transform()->SetLocalScale({0, 0, 0});
}
bool GameplayUI::IsShown() const {
  // Testing x is enough because show and hide set all three axes together.
  return transform()->localScale().x != 0;
}

void GameplayUI::PlayPreJumpscareAnim(int dollId) {
  if (dollId < 0 || dollId >= static_cast<int>(PreJumpscareAnims.size())) {
    engine::Log::Warning("No pre jumpscare animation for doll {}", dollId);
    // An id without a state goes straight to the finish, since no animation will play to report
    // it. With three states, ids 0 to 2 play, while -1 and 3 end up here.
    PreJumpscareAnimFinished();
    return;
  }
  if (engine::Animator* animator = Animator.get()) animator->Play(PreJumpscareAnims[dollId], -1, 0);
}

void GameplayUI::PlayPreJumpscareAnim() {
  engine::Log::Warning("Should not run");
  if (engine::Animator* animator = Animator.get()) animator->Play(PreJumpscareAnim, -1, 0);
}

void GameplayUI::PreJumpscareAnimFinished() {
  engine::Log::Warning("Pre jumpscare animation is finished");
  if (auto* jumpscares = JumpscareManager.get()) jumpscares->ActivateJumpscare();
}

void GameplayUI::RotateCamera() {
  if (::Velmo::CameraZoom* zoom = CameraZoom.get()) zoom->RotateUpsideDown();
}

void GameplayUI::ResetGameplayUIRotation() {
  if (engine::Animator* animator = Animator.get()) animator->Rebind();
  engine::Transform* t = transform();
  // Checked after Rebind, so any angle still left on the transform is cleared too.
  if (t->localRotation() != 0) t->SetLocalEulerAngles({0, 0, 0});
}

void GameplayUI::BeginCameraShake() {
  if (::Velmo::CameraShake* shake = CameraShake.get()) shake->BeginCameraShake(2.5f);
}

void GameplayUI::ReadyCanvasForShake() {
  engine::Canvas* canvas = MainCanvas.get();
  if (!canvas) return;
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  // The camera mode is only passed through; the canvas stays in world space until ResetCanvas.
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetSortingLayerName("Jumpscare");
  canvas->SetSortingOrder(-2);
}

void GameplayUI::ResetCanvas() {
  engine::Canvas* canvas = MainCanvas.get();
  if (!canvas) return;
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(0);
}

void GameplayUI::CameraShakeIsDone() {
  ResetCanvas();
  if (engine::Animator* animator = Animator.get())
    animator->Play(PreJumpscareAnimSilentDollPart2, -1, 0);
}

void GameplayUI::PlaySfx(int sfxIndex) {
  if (sfxIndex < 0 || sfxIndex > 6) return;
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Audio) return;
  // The index is an offset from the first sound, so 0 plays that one and 2 the value two after it.
  // The seven enum values must therefore stay consecutive and in order.
  hub->Audio->PlayOneShot(
      static_cast<Enum::Sound>(static_cast<int>(Enum::Sound::JumpscareAlteredMimicSFX) + sfxIndex));
}

}  // namespace Velmo
