/*
 * Runs the stage's part of a jumpscare: it starts the doll's entry, clears the flashes once the
 * clip is over and then picks the ending story or the game-over popup. StartJumpscareAnim records
 * the current doll, and hiding the doll or restoring the camera later goes by that record.
 */
#include "game/narrative/JumpscareObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/IGameStory.h"
#include "game/narrative/JumpscareDolls.h"

namespace Velmo {

::Velmo::JumpscareDolls* JumpscareObject::DollAt(int index) const {
  // Null stands for a place outside the list, and the callers then do nothing for it.
  if (index < 0 || index >= static_cast<int>(JumpscareDolls.size())) return nullptr;
  return JumpscareDolls[index].get();
}

void JumpscareObject::StartJumpscareAnim(int dollId) {
  bool found = false;
  // The position links the two lists: entry i gives the id, JumpscareDolls[i] the doll to start.
  for (size_t i = 0; i < JumpscareAnims.size(); ++i) {
    if (JumpscareAnims[i].DollId != dollId) continue;
    ::Velmo::JumpscareDolls* doll = DollAt(static_cast<int>(i));
    if (!doll) continue;
    CurrentJumpscareDollId = dollId;
    doll->StartJumpscareAnim();
    found = true;
  }
  if (found) return;
  engine::Log::Warning("Jumpscare anim for doll id {} does not exist", dollId);
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->ShowGameOverPopup();
}

void JumpscareObject::JumpscareAnimFinished() {
  ResetJumpscareImages();
  // The cast gives null for an unset or unfitting component, which leads to the popup.
  auto* story = dynamic_cast<IGameStory*>(GameStoryManager.get());
  if (story && story->GetEndingHasBeenUnlocked() && !story->GetEndingHasBeenShown()) {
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

void JumpscareObject::HideJumpscareDoll(int dollId) {
  if (::Velmo::JumpscareDolls* doll = DollAt(dollId)) doll->HideJumpscare();
}

void JumpscareObject::SetCameraSizeToPreviousSize() {
  if (::Velmo::JumpscareDolls* doll = DollAt(CurrentJumpscareDollId))
    doll->SetCameraSizeToPreviousSize();
}

}  // namespace Velmo
