/*
 * Connects components to the services that do their work. Tasks and delayed calls go to the
 * current Scheduler with the behaviour as their owner, enabled changes go to the World, and named
 * handlers are stored in the game object's call list.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return _gameObject ? _gameObject->transform() : nullptr;
}

// AttachComponent sets `_gameObject` after construction, so a registration made in a constructor
// is dropped. Storing `this` with the handler lets CallOn pick out one component's handlers.
void Component::RegisterCallRaw(std::string name, std::function<void(const CallArg&)> fn) {
  if (!_gameObject) return;
  _gameObject->_calls.push_back({std::move(name), this, std::move(fn)});
}

Behaviour::~Behaviour() = default;

// The flag changes before the World is told, so isActiveAndEnabled already gives the new answer
// during that call.
void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  if (_gameObject && !IsDestroyed()) World::Current().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

TaskHandle Behaviour::StartTask(Task task) {
  return Scheduler::Current().Start(this, std::move(task));
}

void Behaviour::StopTask(TaskHandle handle) {
  if (handle.record && handle.record->owner == this) Scheduler::Current().Stop(handle);
}

void Behaviour::StopAllTasks() {
  Scheduler::Current().StopAll(this);
}

void Behaviour::Invoke(const std::string& name, float delay, float repeatRate) {
  Scheduler::Current().Invoke(this, name, nullptr, delay, repeatRate);
}

// A repeat rate of 0 makes this a single call.
void Behaviour::Invoke(std::function<void()> fn, float delay) {
  Scheduler::Current().Invoke(this, std::string(), std::move(fn), delay, 0);
}

void Behaviour::CancelInvoke(const std::string& name) {
  Scheduler::Current().CancelInvoke(this, &name);
}

void Behaviour::CancelInvoke() {
  Scheduler::Current().CancelInvoke(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& name) const {
  return Scheduler::Current().IsInvoking(this, &name);
}

bool Behaviour::IsInvoking() const {
  return Scheduler::Current().IsInvoking(this, nullptr);
}

}  // namespace engine
