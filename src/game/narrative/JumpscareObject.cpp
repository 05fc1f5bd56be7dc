/*
 * Starts the jumpscare that belongs to a doll id, plays the stage's own clip beside it and chooses
 * what comes after. The doll's entry reports back through JumpscareAnimFinished, which puts out
 * the flashes and leads to the ending story or the game-over popup. CurrentJumpscareDollId keeps
 * the last doll started, so that hiding it and restoring the camera reach the same entry.
 */
#include "game/narrative/JumpscareObject.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/narrative/JumpscareDolls.h"
#include "game/narrative/JumpscareManager.h"

namespace Velmo {

::Velmo::JumpscareDolls* JumpscareObject::DollAt(int index) const {
  if (index < 0 || index >= static_cast<int>(JumpscareDolls.size())) return nullptr;
  return JumpscareDolls[index].get();
}

void JumpscareObject::Awake() {
  RegisterCall("PlaySfx", [this](int index) { PlaySfx(index); });
}

void JumpscareObject::StartJumpscareAnim(int dollId) {
  bool found = false;
  for (size_t i = 0; i < JumpscareAnims.size(); ++i) {
    if (JumpscareAnims[i].DollId != dollId) continue;
    ::Velmo::JumpscareDolls* doll = DollAt(static_cast<int>(i));
    // An entry without its component leaves found false, so the run ends at the game-over popup
    // below instead of waiting for a clip that never plays.
    if (!doll) continue;
    CurrentJumpscareDollId = dollId;
    doll->StartJumpscareAnim();
    found = true;
  }
  if (found) {
    if (engine::Animator* animator = Animator.get(); animator && !StageAnimClip.empty()) {
      animator->SetEnabled(true);
      animator->Play(StageAnimClip, -1, 0);
    }
    return;
  }
  engine::Log::Warning("Jumpscare anim for doll id {} does not exist", dollId);
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->ShowGameOverPopup();
}

void JumpscareObject::JumpscareAnimFinished() {
  ResetJumpscareImages();
  auto* story = GameStoryManager.get();
  if (story && story->GetEndingHasBeenUnlocked() && !story->GetEndingHasBeenShown()) {
    // Returns here so that the popup does not open over the ending;
    // GameStoryManager::EndingStoryFinished shows it later if the run is lost.
    story->ShowEndingStory();
    return;
  }
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->ShowGameOverPopup();
}

void JumpscareObject::ResetJumpscareImages() {
  for (const auto& image : JumpscareImages) {
    if (!image) continue;
    image->SetColor(DeactivatedColor);
    image->gameObject()->SetActive(false);
  }
}

void JumpscareObject::PlaySfx(int sfxIndex) {
  if (sfxIndex < 0 || sfxIndex >= static_cast<int>(SfxClips.size())) {
    engine::Log::Warning("Jumpscare sfx audio won't play because of index issue. Index: {}",
                         sfxIndex);
    return;
  }
  if (::Velmo::JumpscareManager* manager = JumpscareManager.get())
    manager->PlaySfx(SfxClips[static_cast<size_t>(sfxIndex)]);
}

void JumpscareObject::HideJumpscareDoll(int dollId) {
  // Uses the id directly as an index, where StartJumpscareAnim searches for it, so entry i must
  // stay doll i. An id outside the list does nothing.
  if (::Velmo::JumpscareDolls* doll = DollAt(dollId)) doll->HideJumpscare();
}

void JumpscareObject::SetCameraSizeToPreviousSize() {
  if (::Velmo::JumpscareDolls* doll = DollAt(CurrentJumpscareDollId))
    doll->SetCameraSizeToPreviousSize();
}

}  // namespace Velmo
