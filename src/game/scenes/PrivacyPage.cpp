/*
 * Turns a Back press into a click on the close button of whatever is open on top.
 */
#include "game/scenes/PrivacyPage.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/ui/popup/PopupBase.h"

namespace Velmo {

void PrivacyPage::Update() {
  if (!engine::Input::backKeyDown()) return;
  if (!PopupBase::PopupStack().empty() || PopupBase::AlredyTriggerClose) return;
  engine::Button* close = PolicyPanel && PolicyPanel->activeSelf() && PolicyCloseButton
                              ? PolicyCloseButton.get()
                              : CloseButton.get();
  // With no button to click, the key is left unused for other readers.
  if (!close) return;
  engine::Input::UseBackKey();
  close->onClick.Invoke();
}

}  // namespace Velmo
