/*
 * Keeps one registered caption, so callers can name a sound without holding the component. Say()
 * and the anger watch in Update() both go through Show(), which sets the text and a hide time.
 * Update() compares that time with the real clock on later frames and hides the strip.
 */
#include "game/narrative/SoundCaption.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Text.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/narrative/GameOptions.h"
#include "game/ui/popup/Phrase.h"

namespace Velmo {

namespace {
engine::Ref<SoundCaption>& Instance() {
  static engine::Ref<SoundCaption> instance;
  return instance;
}
}  // namespace

void SoundCaption::Awake() {
  Instance() = this;
  if (Strip) Strip->SetActive(false);
}

void SoundCaption::OnDestroy() {
  // A caption that has since registered in this one's place keeps its registration.
  if (Instance().get() == this) Instance() = nullptr;
}

void SoundCaption::Say(std::string_view phraseKey, float seconds) {
  if (SoundCaption* caption = Instance().get()) caption->Show(phraseKey, seconds);
}

std::string SoundCaption::Current() {
  SoundCaption* caption = Instance().get();
  if (!caption || !caption->Strip || !caption->Strip->activeSelf() || !caption->Text) return {};
  return caption->Text->text();
}

void SoundCaption::Show(std::string_view phraseKey, float seconds) {
  if (!GameOptions::Captions() || !Text) return;
  Text->SetText(Phrase::Get(phraseKey));
  if (Strip) Strip->SetActive(true);
  _hideAt = engine::Time::realtimeSinceStartup() + seconds;
}

void SoundCaption::Update() {
  // Every rise of the bar is a mistake, and every mistake plays the doll's
  // angry sound.
  if (const ::Velmo::AngryBar* bar = AngryBar.get()) {
    const int anger = bar->GetAngerAmount();
    if (anger > _lastAnger) Show("Caption/Anger", 1.5f);
    // Falls are stored too: 2 to 5 shows the caption, 5 to 3 does not, and 3 to 4 shows it again.
    _lastAnger = anger;
  }
  if (Strip && Strip->activeSelf() && engine::Time::realtimeSinceStartup() >= _hideAt)
    Strip->SetActive(false);
}

}  // namespace Velmo
