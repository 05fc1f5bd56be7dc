/*
 * Opens, places and closes the tutorial's text box, taking the words from the manager's current
 * step. Show and Hide go through the popup base for the open state, then set the end state by hand
 * through ShowAtOnce when no enabled animator can play the transition. A tap goes to the manager,
 * which decides whether the step moves on.
 */
#include "game/tutorial/TutorialBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "game/core/Manager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/navigation/UiSound.h"
#include "game/ui/popup/Phrase.h"

#include <fmt/format.h>

namespace Velmo {
namespace {

TutorialManager* Tutorial() {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->Tutorial.get() : nullptr;
}

}  // namespace

void TutorialBox::OnAwake() {
  if (engine::GameObject* overlay = Overlay.get())
    _overlayImage = overlay->GetComponent<engine::Image>();
}

void TutorialBox::Show(Position position) {
  const auto index = static_cast<size_t>(position);
  engine::RectTransform* box = BoxRect.get();
  if (index < Location.size() && box) {
    if (const engine::RectTransform* place = Location[index].get()) {
      box->SetAnchorMin(place->anchorMin());
      box->SetAnchorMax(place->anchorMax());
      box->SetAnchoredPosition(place->anchoredPosition());
    }
  } else if (index >= Location.size()) {
    // A place outside the array leaves the box where it was, but it still opens with its phrase.
    engine::Log::Warning("TutorialBox: no layout place {}", static_cast<int>(position));
  }
  if (TutorialManager* tutorial = Tutorial())
    Phrase::Set(Text.get(), fmt::format("Tutorial/{0}", tutorial->CurrentStep));
  ActivatePopup();
  const engine::Animator* animator = Animator.get();
  if (!animator || !animator->enabled()) ShowAtOnce(true);
}

void TutorialBox::ShowWithoutOverlay(Position position) {
  Show(position);
  // Show may just have started the opening clip, so switching the animator off must be followed by
  // the finished state. While it stays off, Hide closes at once too.
  if (engine::Animator* animator = Animator.get()) {
    animator->SetEnabled(false);
    ShowAtOnce(true);
  }
  if (engine::Image* image = _overlayImage.get()) image->SetAlpha(0);
}

void TutorialBox::Hide() {
  // Every step hides the kit. Closing a box that is not open would pop
  // another popup off the shared stack and replay the closing clip over
  // nothing, so only an open box closes.
  if (!IsPopupActive()) return;
  DeactivatePopup();
  const engine::Animator* animator = Animator.get();
  if (!animator || !animator->enabled()) ShowAtOnce(false);
}

void TutorialBox::OnClickBox() {
  TutorialManager* tutorial = Tutorial();
  if (tutorial && tutorial->CheckNextStep(tutorial->CurrentStep))
    UiSound::PlayOneShot(Enum::Sound::ClickButton);
}

void TutorialBox::ShowAtOnce(bool shown) {
  if (engine::GameObject* content = Content.get()) {
    // A clip cut short can leave the content scaled, turned or half faded, so all three are put
    // back along with the active state.
    content->SetActive(shown);
    content->transform()->SetLocalScale({1, 1, 1});
    content->transform()->SetLocalRotation(0);
    if (auto* group = content->GetComponent<engine::CanvasGroup>())
      group->SetAlpha(shown ? 1.0f : 0.0f);
  }
  if (engine::GameObject* overlay = Overlay.get()) overlay->SetActive(shown);
  // No clip will reach its end event, so the transition ends here.
  Sync();
}

}  // namespace Velmo
