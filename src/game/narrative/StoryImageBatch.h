#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
}  // namespace engine

namespace Velmo {

class PopupStory;
class StoryImageBatch;

/// One picture of a story's sequence: fades in, tells its sequence when it
/// is fully in, and fades out with it or on its own.
class StoryImage : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::StoryImageBatch> StoryImageBatch;
  engine::Ref<engine::Animator> Animator;
  std::string FadeInAnimClip;
  std::string FadeOutAnimClip;

  void Show();
  void Hide();
  void FadeInFinished();
  /// Out of sight and still, ready to fade in again.
  void ResetImage();

 protected:
  void Awake() override;
};

/// Pictures that fade in one over the other on a story page. The page's Next
/// waits for the last one; the whole sequence fades out when the page is
/// left.
class StoryImageBatch : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::PopupStory> PopupStory;
  engine::Ref<engine::Button> NextButton;
  std::vector<engine::Ref<StoryImage>> StoryImages;
  engine::Ref<engine::Animator> Animator;
  std::string FadeOutAnimClip;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  int CurrentStoryImageIndex = 0;

  void StartImageBatch();
  void ShowNextImage();
  void Hide();
  void FadeOutFinished();
  /// Back to its start at once: nothing shown, Next free.
  void ResetImageBatch();
  /// A picture is still on its way in.
  bool IsPlaying() const { return _playing; }
  /// The picture fading in or last shown; -1 when nothing is shown.
  int ShownImage() const { return _shown; }

 protected:
  void Awake() override;

 private:
  void ShowImage(int index);
  void FreeNextButton(bool select);

  bool _playing = false;
  int _shown = -1;
};

}  // namespace Velmo
