/*
 * Takes a lost run through the pre-jumpscare to the jumpscare stage, and puts the camera back for
 * a revived run. ActivatePreJumpscare stores the doll id and the camera's turn, which the
 * ActivateJumpscare without an argument and RestoreCamera read later, so it has to come before
 * them. Where the gameplay screen or the stage is not set, the flow skips to the next step, down
 * to the game-over popup.
 */
#include "game/narrative/JumpscareManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/NavigationHelper.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/JumpscareObject.h"

namespace Velmo {

::Velmo::JumpscareObject* JumpscareManager::GetJumpscareObject() const {
  return JumpscareObject.get();
}

void JumpscareManager::ActivatePreJumpscare(int dollId) {
  DollId = dollId;
  // Read before the animation starts, since its clip may turn the room over and the upright angle
  // would be lost.
  if (CameraZoom* zoom = MainCamera.get())
    if (engine::Transform* t = zoom->CameraTransform.get()) _rotationBefore = t->localRotation();
  ::Velmo::GameplayUI* ui = GameplayUI.get();
  if (!ui) {
    ActivateJumpscare();
    return;
  }
  // Chosen anew on each call, so a changed option counts from the next jumpscare. An empty reduced
  // list falls back to the full one.
  const bool reduced = GameOptions::ReduceJumpscares() && !ReducedPreJumpscareAnims.empty();
  ui->PreJumpscareAnims = reduced ? ReducedPreJumpscareAnims : PreJumpscareAnims;
  ui->PlayPreJumpscareAnim(dollId);
}

void JumpscareManager::ActivateJumpscare() {
  ActivateJumpscare(DollId);
}

// Does not update DollId; without a stage the run still ends, at the game-over popup.
void JumpscareManager::ActivateJumpscare(int dollId) {
  if (::Velmo::JumpscareObject* stage = JumpscareObject.get())
    stage->StartJumpscareAnim(dollId);
  else
    ShowGameOverPopup();
}

void JumpscareManager::ShowGameOverPopup() {
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->ShowGameOverPopup();
}

void JumpscareManager::PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& sfxClip) {
  engine::audio::AudioSource* source = AudioSource.get();
  if (!source) return;
  const ::Velmo::GameDataManager* data = GameDataManager.get();
  // The stored volume is a percentage: 80 becomes 0.8. Without a progress store the sound plays at
  // full volume.
  source->SetVolume(data ? data->GetSfxVolume() / 100.0f : 1.0f);
  source->PlayOneShot(sfxClip);
}

void JumpscareManager::HideDollPartButtons() {
  if (!DollPartButtons) return;
  DollPartButtons->transform()->SetLocalScale({0, 0, 0});
  // The row is only shrunk, so a remote's selection on a part would stay
  // there, unseen; the game-over popup selects its own button.
  if (engine::EventSystem* events = NavigationHelper::CurrentEventSystem())
    if (engine::GameObject* selected = events->currentSelectedGameObject();
        selected && selected->transform()->IsChildOf(DollPartButtons->transform()))
      events->SetSelectedGameObject(nullptr);
}

void JumpscareManager::ShowDollPartButtons() {
  if (DollPartButtons) DollPartButtons->transform()->SetLocalScale({1, 1, 1});
}

void JumpscareManager::HideJumpscareDoll() {
  if (::Velmo::JumpscareObject* stage = JumpscareObject.get()) stage->HideCurrentJumpscareDoll();
}

void JumpscareManager::ResetJumpscareImages() {
  if (::Velmo::JumpscareObject* stage = JumpscareObject.get()) stage->ResetJumpscareImages();
}

// Undoes both camera changes: the size through the current doll's entry on the stage, the turn
// from the value kept by ActivatePreJumpscare.
void JumpscareManager::RestoreCamera() {
  if (::Velmo::JumpscareObject* stage = JumpscareObject.get()) stage->SetCameraSizeToPreviousSize();
  // The pre-jumpscare may have turned the camera upside down; the revived
  // run goes on the right way up.
  if (CameraZoom* zoom = MainCamera.get())
    if (engine::Transform* t = zoom->CameraTransform.get()) t->SetLocalRotation(_rotationBefore);
}

}  // namespace Velmo
