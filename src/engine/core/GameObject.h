#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

/// A named node of a scene: a transform, an active flag and components. The
/// world owns every game object; code holds `Ref<GameObject>` or uses a raw
/// pointer only for the duration of a call.
class GameObject final : public Object {
 public:
  /// Creates an object in the active scene, under `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// Creates a user-interface object (its transform is a `RectTransform`).
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return _transform; }
  /// The rectangle transform of a user-interface object, null otherwise.
  RectTransform* rectTransform() const;

  bool activeSelf() const { return _activeSelf; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const { return _activeInHierarchy; }
  /// Awake/OnEnable or OnDisable run at once for every affected component.
  void SetActive(bool value);

  /// Adds a component. On an object that is active in the hierarchy, its
  /// Awake and OnEnable run before this returns.
  template <class T, class... A>
  T* AddComponent(A&&... args);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Searches this object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// Searches this object, then its parents.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// Calls every handler registered under `name` by this object's components.
  /// Returns false, with a warning, when none is registered.
  bool SendMessage(const std::string& name, const CallArg& arg = {});
  bool HasCall(const std::string& name) const;
  /// Calls the handlers that one component registered under `name`; false
  /// (and no warning) when it has none.
  bool CallOn(const Component* owner, const std::string& name, const CallArg& arg = {});

  /// The scene the object belongs to (see SceneManager); roots only move.
  int sceneHandle() const { return _scene; }

  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject() = default;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : _transform->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> component);

  struct Call {
    std::string name;
    Component* owner;
    std::function<void(const CallArg&)> fn;
  };

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<Call> _calls;
  std::string _tag = "Untagged";
  int _layer = 0;
  int _scene = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _isRect = false;
  size_t _registryIndex = 0;
};

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  static_assert(!std::is_base_of_v<Transform, T>, "an object's transform is made with it");
  auto owned = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = owned.get();
  AttachComponent(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : _transform->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = _transform; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
