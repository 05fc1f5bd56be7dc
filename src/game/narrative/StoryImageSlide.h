#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace engine {
class RectTransform;
}

namespace Velmo {

class PopupStory;

/// The strip of a story's pictures, side by side; a page shows its picture
/// by moving the strip sideways.
class StoryImageSlide : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> StoryImage;
  engine::Vec3 NewPos{0, 0, 0};
  float MoveDuration = 0.6f;
  engine::Ref<::Velmo::PopupStory> PopupStory;

  void TransitionImageSlide(engine::Vec3 newPos);
  void ResetStoryImageSlide(engine::Vec3 defaultPos);
  void SendFloat(float theFloat);
  void LerpMoveHasFinished();

 private:
  engine::Task Move(float from, float to);
  engine::TaskHandle _move;
};

}  // namespace Velmo
