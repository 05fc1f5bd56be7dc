/*
 * Creates objects through the current World, holds their components and delivers calls by name.
 * Components fill `_calls` through RegisterCall; SendMessage and CallOn walk that list in
 * registration order.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent, true);
}

GameObject::~GameObject() = default;

RectTransform* GameObject::rectTransform() const {
  return _isRect ? static_cast<RectTransform*>(_transform) : nullptr;
}

// A destroyed object still records the flag, but the World is not told.
void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  if (!IsDestroyed()) World::Current().RefreshActive(this);
}

// The back pointer and ownership are in place before the World hears of the component, so code it
// runs can already reach the object.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  World::Current().OnComponentAdded(this, raw);
}

bool GameObject::SendMessage(const std::string& name, const CallArg& arg) {
  bool any = false;
  // Handlers may register more handlers; index-walk the live list.
  for (size_t i = 0; i < _calls.size(); ++i) {
    // The size is read again on each pass: if the handler at index 1 of 2 adds another under this
    // name, index 2 runs in the same send.
    if (_calls[i].name != name || !_calls[i].owner) continue;
    any = true;
    auto fn = _calls[i].fn;  // the list may grow under the call
    fn(arg);
  }
  if (!any) Log::Warning("'{}' has no handler named '{}'", _name, name);
  return any;
}

// Reaches one component's handlers only and, unlike SendMessage, reports a miss just through the
// result, without a warning.
bool GameObject::CallOn(const Component* owner, const std::string& name, const CallArg& arg) {
  bool any = false;
  for (size_t i = 0; i < _calls.size(); ++i) {
    if (_calls[i].owner != owner || _calls[i].name != name) continue;
    any = true;
    auto fn = _calls[i].fn;
    fn(arg);
  }
  return any;
}

bool GameObject::HasCall(const std::string& name) const {
  for (const auto& c : _calls)
    if (c.name == name && c.owner) return true;
  return false;
}

}  // namespace engine
