#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class CanvasGroup;
}

namespace Velmo {

class PopupStory;

/// The fade-in of a story's whole content when it opens.
class StoryContent : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> StoryCanvasGroup;
  float FadeDuration = 0.8f;
  engine::Ref<::Velmo::PopupStory> PopupStory;

  void ShowStoryContent();
  void SendFloat(float theFloat);
  void LerpMoveHasFinished();

 private:
  engine::Task Fade();
  engine::TaskHandle _fade;
};

}  // namespace Velmo
