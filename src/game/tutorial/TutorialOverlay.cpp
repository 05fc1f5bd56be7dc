/*
 * Shows and hides the tutorial's dimming layer and passes its taps to TutorialManager through the
 * hub.
 */
#include "game/tutorial/TutorialOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/core/Manager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/navigation/UiSound.h"

namespace Velmo {

void TutorialOverlay::Show(bool isTransparent) {
  gameObject()->SetActive(true);
  transform()->SetAsLastSibling();
  if (engine::Image* image = Image.get()) image->SetAlpha(isTransparent ? 0.0f : OPAQUE_ALPHA);
}

void TutorialOverlay::Hide() {
  gameObject()->SetActive(false);
}

void TutorialOverlay::OnClickOverlay() {
  Manager* hub = Manager::GetInstance();
  TutorialManager* tutorial = hub ? hub->Tutorial.get() : nullptr;
  // CheckNextStep returns false before initialization and on excluded steps, so a tap that
  // advances nothing makes no sound.
  if (tutorial && tutorial->CheckNextStep(tutorial->CurrentStep))
    UiSound::PlayOneShot(Enum::Sound::ClickButton);
}

}  // namespace Velmo
