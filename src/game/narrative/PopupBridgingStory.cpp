/*
 * Fills and opens the popup, typing the body out when a typing effect is set and otherwise putting
 * the whole text up at once.
 */
#include "game/narrative/PopupBridgingStory.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/core/Helper.h"
#include "game/core/Util.h"
#include "game/ui/motion/TypingText.h"

namespace Velmo {

void PopupBridgingStory::SetPicture(std::shared_ptr<engine::Sprite> picture) {
  if (!Picture) return;
  Picture->SetSprite(picture);
  // Without a sprite the image is tinted almost black, so a missing picture leaves a dark panel.
  Picture->SetColor(picture ? engine::Color{1, 1, 1, 1} : engine::Color{0.09f, 0.06f, 0.07f, 1});
}

void PopupBridgingStory::Show(std::string body) {
  _body = std::move(body);
  ActivatePopup();
  if (Typing)
    Typing->Progress(_body);
  else if (BodyText)
    BodyText->SetText(_body);
  if (CloseButton) Helper::SetSelectSelectable(CloseButton.get());
}

void PopupBridgingStory::ContinueClicked() {
  if (!IsPopupActive()) return;
  if (Typing && Typing->IsTyping()) {
    Typing->Finish();
    return;
  }
  // Closing comes before the callback, so OnClosed can show this popup again without having it
  // closed straight after.
  DeactivatePopup();
  Util::ExecuteCallback(OnClosed);
}

}  // namespace Velmo
