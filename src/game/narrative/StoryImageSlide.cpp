/*
 * Slides a picture strip sideways to a page's position and reports the end to the popup, while a
 * reset places the strip at once and reports nothing.
 */
#include "game/narrative/StoryImageSlide.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/narrative/PopupStory.h"

namespace Velmo {

void StoryImageSlide::TransitionImageSlide(engine::Vec3 newPos) {
  NewPos = newPos;
  // Starting from the strip's present x lets an interrupted slide turn without a jump. Without a
  // strip the move still runs its time and reports its end.
  const float from = StoryImage ? StoryImage->anchoredPosition().x : newPos.x;
  if (_move.IsRunning()) StopTask(_move);
  _move = StartTask(Move(from, newPos.x));
}

void StoryImageSlide::ResetStoryImageSlide(engine::Vec3 defaultPos) {
  if (_move.IsRunning()) StopTask(_move);
  _move = {};
  if (StoryImage) StoryImage->SetAnchoredPosition({defaultPos.x, defaultPos.y});
}

void StoryImageSlide::SendFloat(float theFloat) {
  if (engine::RectTransform* strip = StoryImage.get())
    strip->SetAnchoredPosition({theFloat, strip->anchoredPosition().y});
}

void StoryImageSlide::LerpMoveHasFinished() {
  if (::Velmo::PopupStory* popup = PopupStory.get()) popup->StoryContentHasFinishedTransitioning();
}

engine::Task StoryImageSlide::Move(float from, float to) {
  float elapsed = 0;
  while (elapsed < MoveDuration) {
    // After 0.15 of 0.6 seconds t is 0.25 and the eased share 0.15625, so a move from 0 to -800
    // stands at -125.
    const float t = elapsed / MoveDuration;
    // Eased both ends, like a page pulled across by hand.
    SendFloat(from + (to - from) * t * t * (3 - 2 * t));
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  SendFloat(to);
  _move = {};
  LerpMoveHasFinished();
}

}  // namespace Velmo
