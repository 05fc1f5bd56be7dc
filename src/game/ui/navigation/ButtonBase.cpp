/*
 * Adapts a button's animation triggers to the device on waking, and offers sound and selection
 * actions. `Awake` must run first, because `SelectThisButton` and `button()` use the reference it
 * stores.
 */
#include "game/ui/navigation/ButtonBase.h"

#include "game/core/Const.h"
#include "game/core/Helper.h"
#include "game/ui/navigation/UiSound.h"

#include <string>

namespace Velmo {

void ButtonBase::Awake() {
  _button = GetComponent<engine::Button>();
  engine::Button* own = _button.get();
  // Other transition kinds keep their settings; the reference is already stored, so selection
  // still works for them.
  if (!own || own->transition() != engine::Transition::Animation) return;
  // Edits a local set, so the triggers not named below are written back unchanged.
  engine::AnimationTriggers triggers = own->animationTriggers();
  const std::string normal(Const::ANIMKEY_SELECTABLE_NORMAL);
  const std::string selected(Const::ANIMKEY_SELECTABLE_SELECTED);
  if (Helper::IsAndroidTv()) {
    triggers.pressedTrigger = normal;
    triggers.selectedTrigger = selected;
  } else {
    triggers.pressedTrigger = selected;
    triggers.selectedTrigger = normal;
  }
  own->SetAnimationTriggers(triggers);
}

void ButtonBase::PlayButtonClick() {
  UiSound::PlayOneShot(Enum::Sound::ClickButton);
}

void ButtonBase::PlayButtonClose() {
  UiSound::PlayOneShot(Enum::Sound::CloseButton);
}

void ButtonBase::SelectThisButton() {
  Helper::SetSelectSelectable(_button.get());
}

}  // namespace Velmo
