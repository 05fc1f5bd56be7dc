/*
 * Puts a caption on screen for a set time: Say fills the strip and sets a deadline, and Update
 * hides it once that passes and captions rises in anger.
 */
#include "game/narrative/SoundCaption.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Text.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/narrative/GameOptions.h"
#include "game/ui/popup/Phrase.h"

namespace Velmo {

void SoundCaption::Awake() {
  if (Strip) Strip->SetActive(false);
}

void SoundCaption::Say(std::string_view phraseKey, float seconds) {
  if (!GameOptions::Captions() || !Text) return;
  Text->SetText(Phrase::Get(phraseKey));
  if (Strip) Strip->SetActive(true);
  // A new caption replaces the old deadline too.
  _hideAt = engine::Time::realtimeSinceStartup() + seconds;
}

void SoundCaption::Update() {
  // Every rise of the bar is a mistake, and every mistake plays the doll's
  // angry sound.
  if (const ::Velmo::AngryBar* bar = AngryBar.get()) {
    const int anger = bar->GetAngerAmount();
    if (anger > _lastAnger) Say("Caption/Anger", 1.5f);
    // Stored on falls too, so 3, 1, 2 captions the step from 1 to 2.
    _lastAnger = anger;
  }
  if (Strip && Strip->activeSelf() && engine::Time::realtimeSinceStartup() >= _hideAt)
    Strip->SetActive(false);
}

}  // namespace Velmo
