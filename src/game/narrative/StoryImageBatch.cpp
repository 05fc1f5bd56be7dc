/*
 * Plays a page's pictures one after another. StartImageBatch hides Next and shows the picture at
 * CurrentStoryImageIndex; each finished fade-in calls ShowNextImage, which shows the next one or,
 * after the last, brings Next back. _playing marks this chain as live and makes ShowNextImage
 * ignore late calls, while _shown stays set until the fade-out ends or the batch is reset.
 */
#include "game/narrative/StoryImageBatch.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "game/core/Helper.h"

namespace Velmo {

void StoryImage::Awake() {
  RegisterCall("FadeInFinished", [this] { FadeInFinished(); });
}

void StoryImage::Show() {
  // Out of sight until its fade takes it in, whatever an earlier showing left.
  if (auto* image = GetComponent<engine::Image>()) {
    engine::Color color = image->color();
    color.a = 0;
    image->SetColor(color);
  }
  gameObject()->SetActive(true);
  if (engine::Animator* animator = Animator.get()) {
    animator->SetEnabled(true);
    animator->Play(FadeInAnimClip, -1, 0);
  } else {
    // Without its fade the picture is simply there.
    FadeInFinished();
  }
}

void StoryImage::Hide() {
  if (engine::Animator* animator = Animator.get()) animator->Play(FadeOutAnimClip, -1, 0);
}

void StoryImage::FadeInFinished() {
  engine::Log::Warning("Fade in finished");
  if (::Velmo::StoryImageBatch* batch = StoryImageBatch.get()) batch->ShowNextImage();
}

void StoryImage::ResetImage() {
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  gameObject()->SetActive(false);
}

void StoryImageBatch::Awake() {
  RegisterCall("FadeOutFinished", [this] { FadeOutFinished(); });
}

void StoryImageBatch::StartImageBatch() {
  // The fade-out's last frame would hold the pictures out of sight.
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  if (engine::CanvasGroup* group = CanvasGroup.get()) group->SetAlpha(1);
  gameObject()->SetActive(true);
  for (const auto& image : StoryImages)
    if (image) image->ResetImage();
  if (CurrentStoryImageIndex < 0 || CurrentStoryImageIndex >= static_cast<int>(StoryImages.size()))
    CurrentStoryImageIndex = 0;
  // Returns before Next is hidden, as no picture would come to bring it back.
  if (StoryImages.empty()) return;
  // Next waits for the last picture.
  if (NextButton) NextButton->gameObject()->SetActive(false);
  // Set before the first picture: one without an Animator finishes inside Show, and ShowNextImage
  // would ignore it. Three such pictures run 0, 1, 2 and free Next before this method returns.
  _playing = true;
  ShowImage(CurrentStoryImageIndex);
}

void StoryImageBatch::ShowImage(int index) {
  _shown = index;
  // An empty slot is passed over, so it cannot leave Next hidden.
  if (StoryImage* image = StoryImages[static_cast<size_t>(index)].get())
    image->Show();
  else
    ShowNextImage();
}

void StoryImageBatch::ShowNextImage() {
  // A picture that ends its fade after the page was left starts nothing.
  if (!_playing) return;
  ++CurrentStoryImageIndex;
  if (CurrentStoryImageIndex < static_cast<int>(StoryImages.size())) {
    ShowImage(CurrentStoryImageIndex);
    return;
  }
  // Ready for a replay; _shown keeps the last picture's index, so the page still knows there is
  // something to fade out.
  CurrentStoryImageIndex = 0;
  FreeNextButton(true);
}

void StoryImageBatch::FreeNextButton(bool select) {
  _playing = false;
  if (!NextButton) return;
  NextButton->gameObject()->SetActive(true);
  if (select) Helper::SetSelectSelectable(NextButton.get());
}

void StoryImageBatch::Hide() {
  engine::Log::Warning("Fade out start");
  // Leaving mid-sequence stops the chain, so the last picture would not come to free Next.
  if (_playing) {
    CurrentStoryImageIndex = 0;
    FreeNextButton(true);
  }
  if (engine::Animator* animator = Animator.get()) {
    animator->SetEnabled(true);
    animator->Play(FadeOutAnimClip, -1, 0);
  } else {
    FadeOutFinished();
  }
}

void StoryImageBatch::FadeOutFinished() {
  engine::Log::Warning("Fade out finished");
  _shown = -1;
  for (const auto& image : StoryImages)
    if (image) image->ResetImage();
}

void StoryImageBatch::ResetImageBatch() {
  // Frees Next without selecting it; the story's Show makes its own selection after the reset.
  if (_playing) FreeNextButton(false);
  CurrentStoryImageIndex = 0;
  _shown = -1;
  if (engine::Animator* animator = Animator.get()) animator->SetEnabled(false);
  for (const auto& image : StoryImages)
    if (image) image->ResetImage();
}

}  // namespace Velmo
