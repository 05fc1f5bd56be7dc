/*
 * Swaps a page's text through one fade task. TransitionText fades the old text out;
 * LerpMoveHasFinished then empties it, starts typing NextText and fades back in. IsVisible tells
 * the halves apart: it is false just while the old text is going.
 */
#include "game/narrative/StoryText.h"

#include "engine/core/Time.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Text.h"
#include "game/ui/motion/TypingText.h"

namespace Velmo {

void StoryText::TransitionText(std::string theNewText) {
  NextText = std::move(theNewText);
  IsVisible = false;
  SendFloat(1);
  if (_fade.IsRunning()) StopTask(_fade);
  _fade = StartTask(Fade(1, 0));
}

void StoryText::ChangeTextDirectly(std::string newText) {
  // Ends the typing first, so it is not still at work on the old text when the new one is set.
  if (Typing && Typing->IsTyping()) Typing->Finish();
  if (engine::Text* text = Text.get()) text->SetText(std::move(newText));
}

void StoryText::ResetStoryText(std::string defaultText) {
  // A fade-out left running would end by typing NextText over the reset text.
  if (_fade.IsRunning()) StopTask(_fade);
  IsVisible = true;
  ChangeTextDirectly(std::move(defaultText));
  SendFloat(1);
}

void StoryText::SendFloat(float theFloat) {
  if (engine::CanvasGroup* group = StoryTextCanvas.get()) group->SetAlpha(theFloat);
}

void StoryText::TypeText(std::string text) {
  if (Typing)
    Typing->Progress(std::move(text));
  else
    ChangeTextDirectly(std::move(text));
}

bool StoryText::IsTyping() const {
  return Typing && Typing->IsTyping();
}

void StoryText::FinishTyping() {
  if (Typing) Typing->Finish();
}

size_t StoryText::TypedCharacters() const {
  if (Typing && Typing->IsTyping()) return Typing->Typed();
  const engine::Text* text = Text.get();
  if (!text) return 0;
  size_t characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes: é is C3 A9, so C3 counts and A9 does
  // not.
  for (const char c : text->text())
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++characters;
  return characters;
}

void StoryText::LerpMoveHasFinished() {
  if (IsVisible) return;
  IsVisible = true;
  ChangeTextDirectly(std::string());
  SendFloat(0);
  if (_fade.IsRunning()) StopTask(_fade);
  TypeText(NextText);
  _fade = StartTask(Fade(0, 1));
}

engine::Task StoryText::Fade(float from, float to) {
  float elapsed = 0;
  while (elapsed < FadeDuration) {
    // Fading from 1 to 0 over 0.35 s, 0.07 s in gives 0.8. A duration of 0 skips the loop.
    SendFloat(from + (to - from) * (elapsed / FadeDuration));
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  SendFloat(to);
  // This task is ending: the next fade must not stop it from inside.
  _fade = {};
  LerpMoveHasFinished();
}

}  // namespace Velmo
