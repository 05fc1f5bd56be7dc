/*
 * Fades a canvas group from clear to opaque over FadeDuration, then tells the popup that its
 * content has appeared; a repeated call restarts the fade from zero.
 */
#include "game/narrative/StoryContent.h"

#include "engine/core/Time.h"
#include "engine/render/CanvasGroup.h"
#include "game/narrative/PopupStory.h"

namespace Velmo {

void StoryContent::ShowStoryContent() {
  SendFloat(0);
  if (_fade.IsRunning()) StopTask(_fade);
  _fade = StartTask(Fade());
}

void StoryContent::SendFloat(float theFloat) {
  if (engine::CanvasGroup* group = StoryCanvasGroup.get()) group->SetAlpha(theFloat);
}

void StoryContent::LerpMoveHasFinished() {
  if (::Velmo::PopupStory* popup = PopupStory.get()) popup->StoryContentHasAppeared();
}

engine::Task StoryContent::Fade() {
  float elapsed = 0;
  // A duration of zero skips the loop, so alpha goes straight to 1 and nothing is divided by zero.
  while (elapsed < FadeDuration) {
    SendFloat(elapsed / FadeDuration);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  SendFloat(1);
  _fade = {};
  LerpMoveHasFinished();
}

}  // namespace Velmo
