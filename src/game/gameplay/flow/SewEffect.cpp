/*
 * Plays one animation clip and passes control on when it ends: to the body-parts manager that
 * started it after a success, to the flow controller after a failure. Awake registers the handlers
 * under their names so they can be called by name. Both finish handlers switch off the animator
 * and the object before they notify anyone.
 */
#include "game/gameplay/flow/SewEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"

namespace Velmo {

void SewEffect::Awake() {
  RegisterCall("SuccessEffectAnimIsFinished", [this] { SuccessEffectAnimIsFinished(); });
  RegisterCall("FailEffectAnimIsFinished", [this] { FailEffectAnimIsFinished(); });
  RegisterCall("PlaySewEffectSFX", [this](int index) { PlaySewEffectSFX(index); });
}

void SewEffect::StartEffectAnim(::Velmo::BodyPartsManager* theCaller) {
  // Held until the success handler hands control back to it; the overload without an argument
  // leaves it as it is.
  TheCaller = theCaller;
  StartEffectAnim();
}

void SewEffect::StartEffectAnim() {
  if (engine::Animator* animator = Animator.get()) {
    // Each finish handler and OnDisable leave the animator disabled, so it has to be enabled again
    // before every play.
    animator->SetEnabled(true);
    animator->Play(EffectAnimClip, -1, 0);
  }
}

void SewEffect::SuccessEffectAnimIsFinished() {
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  // The caller's step may switch effects on again; it runs after we are done.
  engine::Ref<::Velmo::BodyPartsManager> caller = TheCaller;
  // Cleared before the call below, so a StartEffectAnim made inside SuccessEffectIsFinished keeps
  // the caller it sets.
  TheCaller = nullptr;
  gameObject()->SetActive(false);
  if (::Velmo::BodyPartsManager* parts = caller.get())
    parts->SuccessEffectIsFinished();
  else
    engine::Log::Warning("The caller is null");
}

void SewEffect::FailEffectAnimIsFinished() {
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  // Hidden before the controller is told, so an effect its next step switches on is not switched
  // off here.
  gameObject()->SetActive(false);
  if (::Velmo::GameStatusManager* status = GameStatusManager.get())
    status->FailEffectAnimIsFinished();
}

void SewEffect::OnDisable() {
  // Covers an object that is switched off in mid-clip, when no finish handler has run.
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
}

void SewEffect::PlaySewEffectSFX(int index) {
  Enum::Sound sound;
  if (index == 0)
    sound = Enum::Sound::SuccessEffectSFX;
  else if (index == 1)
    sound = Enum::Sound::FailEffectSFX;
  else {
    engine::Log::Warning("Index exception for trying to play sew effect SFX");
    return;
  }
  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio) hub->Audio->PlayOneShot(sound);
}

}  // namespace Velmo
