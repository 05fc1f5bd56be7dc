#include "game/ui/popup/PopupBase.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/Util.h"

#include <string>

namespace Velmo {

void PopupBase::Awake() {
  RegisterCall("Sync", [this] { Sync(); });
  OnAwake();
}

void PopupBase::Update() {
  if (engine::Input::backKeyDown()) OnEscape();
}

void PopupBase::OnDestroy() {
  // Only this popup's own entries go: a popup destroyed while it is not on
  // the stack (hidden, or closed already) must not take another's entry,
  // which would leave an open popup that the back key never reaches.
  std::erase_if(_popupStack, [this](const engine::Ref<PopupBase>& entry) {
    return !entry || entry.get() == this;
  });
}

void PopupBase::HideAllActivePopup() {
  while (!_popupStack.empty()) {
    const size_t before = _popupStack.size();
    if (PopupBase* top = _popupStack.back().get()) top->DeactivatePopup();
    // A popup destroyed since it opened, or one whose closing did not pop,
    // must not hold the loop up.
    if (_popupStack.size() >= before) _popupStack.pop_back();
  }
}

void PopupBase::ResetForNewRun() {
  _popupStack.clear();
  AlredyTriggerClose = false;
}

void PopupBase::OnEscape() {
  if (!IsPopupActive() || !CloseButton || AlredyTriggerClose) return;
  if (_popupStack.empty()) return;
  PopupBase* top = _popupStack.back().get();
  if (_popupStack.size() > 1 && top != this) return;
  if (!top) return;

  engine::Log::Warning("Popup is {}", top->gameObject()->name());
  for (auto it = _popupStack.rbegin(); it != _popupStack.rend(); ++it)
    engine::Log::Warning("Popup list: {}",
                         *it ? (*it)->gameObject()->name() : std::string("(destroyed)"));
  if (engine::Button* close = top->CloseButton.get()) close->onClick.Invoke();
}

void PopupBase::ActivatePopup() {
  if (_popupStack.empty() || _popupStack.back().get() != this) _popupStack.emplace_back(this);
  PlayEvent(1, STATE_OPEN);
  AlredyTriggerClose = true;
  SetButtonInteractible(true);
}

void PopupBase::DeactivatePopup() {
  if (!_popupStack.empty()) _popupStack.pop_back();
  PlayEvent(-1, STATE_CLOSE);
  AlredyTriggerClose = true;
  SetButtonInteractible(false);
}

void PopupBase::TogglePopup(bool isActive) {
  if (isActive)
    ActivatePopup();
  else
    DeactivatePopup();
}

void PopupBase::PlayEvent(int value, std::string_view state) {
  engine::Animator* animator = Animator.get();
  if (!animator) {
    engine::Log::Warning("Popup {} has no animator to play its event {}", gameObject()->name(),
                         value);
    return;
  }
  animator->SetInteger(EVENT_PARAMETER, value);
  // The any-state transition never restarts the state it leads to, so a
  // popup opened again while it is open would never reach its Sync and the
  // flag would hold the back key for good. The opening plays again from its
  // start; a closing that has already ended jumps to its end, so its Sync
  // fires without the panel flashing back.
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
  // A popup that has shown nothing yet (never opened, or opened and closed
  // within one frame) stays hidden: its closing jumps to its end instead of
  // flashing the panel from the start of the clip.
  if (value < 0 && info.IsName(STATE_HIDDEN) && animator->HasState(state)) {
    animator->Play(state, 0, 1.0f);
    return;
  }
  if (!info.IsName(state) || !animator->HasState(state)) return;
  if (value > 0)
    animator->Play(state, 0, 0.0f);
  else if (info.normalizedTime >= 1.0f)
    animator->Play(state, 0, 1.0f);
}

void PopupBase::Sync() {
  Util::ExecuteCallback(OnSync);
  AlredyTriggerClose = false;
}

bool PopupBase::IsPopupActive() const {
  const engine::Animator* animator = Animator.get();
  return animator && animator->GetInteger(EVENT_PARAMETER) == 1;
}

void PopupBase::SetButtonInteractible(bool isInteractible) {
  for (const auto& button : ButtonList)
    if (button) button->SetInteractable(isInteractible);
}

}  // namespace Velmo
