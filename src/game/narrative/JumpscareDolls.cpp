/*
 * Runs one doll's jumpscare from its reveal to the report that it is over. StartJumpscareAnim
 * scales the object up and plays the full or the reduced clip, whose events call back into PlaySfx
 * and JumpscareAnimFinished. The latter waits out DelayAfterFinish and then tells the stage. Two
 * task handles hold the start and finish delays, so a restart or HideJumpscare can cancel them.
 */
#include "game/narrative/JumpscareDolls.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/JumpscareObject.h"
#include "game/narrative/SoundCaption.h"

namespace Velmo {

// The strings must match the function names the clips' events carry.
void JumpscareDolls::Awake() {
  RegisterCall("PlaySfx", [this](int index) { PlaySfx(index); });
  RegisterCall("JumpscareAnimFinished", [this] { JumpscareAnimFinished(); });
  RegisterCall("SetCameraSizeToPreviousSize", [this] { SetCameraSizeToPreviousSize(); });
}

void JumpscareDolls::StartJumpscareAnim() {
  if (::Velmo::CameraZoom* zoom = CameraZoom.get()) zoom->SetCameraSizeDefault();
  transform()->SetLocalScale({1, 1, 1});
  // A finish delay left from an earlier showing would otherwise report the end in the middle of
  // this one.
  if (_start.IsRunning()) StopTask(_start);
  if (_finish.IsRunning()) StopTask(_finish);
  _start = StartTask(StartJumpscareAnimWithDelay());
}

engine::Task JumpscareDolls::StartJumpscareAnimWithDelay() {
  if (engine::Animator* animator = Animator.get()) {
    animator->SetEnabled(true);
    // Without a reduced clip the full one plays, even with the option on.
    const bool reduced = GameOptions::ReduceJumpscares() && !ReducedAnimClip.empty();
    animator->Play(reduced ? ReducedAnimClip : JumpscareAnimClip, -1, 0);
  } else {
    // A stage without its clip still ends, or the run would stop here.
    engine::Log::Warning("Jumpscare {} has no animator", gameObject()->name());
    JumpscareAnimFinished();
  }
  co_await engine::WaitForSeconds(0.1f);
  if (::Velmo::GameplayUI* ui = GameplayUI.get()) ui->HideGameplayUI();
}

void JumpscareDolls::PlaySfx(int sfxIndex) {
  if (sfxIndex < 0 || sfxIndex > 6) return;
  if (SoundCaption* caption = Caption.get()) caption->Say("Caption/Jumpscare");
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Audio) return;
  // Relies on the enum listing the seven stings in a row in index order: index 2 plays the sound
  // two values after the first.
  const auto sound =
      static_cast<Enum::Sound>(static_cast<int>(Enum::Sound::JumpscareAlteredMimicSFX) + sfxIndex);
  if (GameOptions::ReduceJumpscares()) {
    // Quieter by itself: the channel, and every effect after the sting,
    // keeps the player's volume.
    hub->Audio->PlayOneShotQuieter(sound, ReducedStingVolume);
  } else {
    hub->Audio->PlayOneShot(sound);
  }
}

void JumpscareDolls::JumpscareAnimFinished() {
  // A repeated call restarts the delay, so the stage hears of the end once.
  if (_finish.IsRunning()) StopTask(_finish);
  _finish = StartTask(FinishWithDelay());
}

engine::Task JumpscareDolls::FinishWithDelay() {
  engine::Log::Warning("Delay is {} second(s)", DelayAfterFinish);
  co_await engine::WaitForSecondsRealtime(DelayAfterFinish);
  if (::Velmo::JumpscareObject* stage = JumpscareObject.get()) stage->JumpscareAnimFinished();
}

void JumpscareDolls::HideJumpscare() {
  // Cancelled first, because a pending finish delay would still tell the stage to go on to the
  // ending or the game-over popup after the doll was hidden.
  if (_start.IsRunning()) StopTask(_start);
  if (_finish.IsRunning()) StopTask(_finish);
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  transform()->SetLocalScale({0, 0, 0});
}

void JumpscareDolls::SetCameraSizeToPreviousSize() {
  if (::Velmo::CameraZoom* zoom = CameraZoom.get()) zoom->SetCameraSizePreviousSize();
}

}  // namespace Velmo
