/*
 * Flips an on/off state and keeps a group of such switches exclusive. Toggle::Set stores the new
 * state before telling the group, which switches the others off through their own setters, so they
 * update their graphics and can raise their events too. Toggles enter the group's list when
 * enabled and leave it when disabled or destroyed, so the group weighs only those listed.
 */
#include "engine/ui/Toggle.h"

#include "engine/render/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* g = _group.get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.get()) old->UnregisterToggle(this);
  _group = group;
  // An inactive toggle just remembers the group here; OnEnable registers it later.
  if (group && IsActive()) {
    group->RegisterToggle(this);
    if (_isOn) group->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  _graphic = graphic;
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _group.get()) {
    g->RegisterToggle(this);
    if (_isOn) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = _group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = _graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (_isOn == value) return;
  ToggleGroup* g = _group.get();
  const bool grouped = g && g->isActiveAndEnabled() && IsActive();
  // The group keeps one toggle on unless it allows none.
  if (grouped && !value && !g->allowSwitchOff()) {
    // Only the sole toggle that is on is refused. When another has just been switched on, both are
    // in this list, so the group can still switch the old one off.
    const std::vector<Toggle*> on = g->ActiveToggles();
    if (on.size() == 1 && on.front() == this) return;
  }
  _isOn = value;
  // The others go off before this toggle raises its own event, so its listeners see the group
  // already settled.
  if (grouped && _isOn) g->NotifyToggleOn(this, sendCallback);
  ShowGraphic();
  if (sendCallback) onValueChanged.Invoke(_isOn);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
  InternalToggle();
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  // Dropping dead entries and skipping a toggle already listed keeps each one in the list once.
  std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
  for (const Ref<Toggle>& t : _toggles)
    if (t.get() == toggle) return;
  _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Works on a copy, because listeners called in the loop may enable, disable or destroy toggles
  // and so change the list.
  const std::vector<Ref<Toggle>> toggles = _toggles;
  for (const Ref<Toggle>& t : toggles) {
    if (!t || t.get() == toggle) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : _toggles)
    if (t && t->isOn()) out.push_back(t.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const Ref<Toggle>& t : _toggles)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allow = _allowSwitchOff;
  // Lifted during the loop, as the last toggle on would otherwise refuse to go off.
  _allowSwitchOff = true;
  const std::vector<Ref<Toggle>> toggles = _toggles;
  for (const Ref<Toggle>& t : toggles) {
    if (!t) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
  if (_allowSwitchOff || AnyTogglesOn()) return;
  for (const Ref<Toggle>& t : _toggles)
    if (t) {
      t->SetIsOn(true);
      return;
    }
}

}  // namespace engine
