#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <utility>
#include <vector>

namespace engine {

/// Delivers user-interface events to the components that implement a
/// handler interface. A component receives events while it is alive, its
/// object is active in the hierarchy and, for a behaviour, it is enabled.
/// Handlers are collected before the first one runs, and each is checked
/// again just before its turn, so a handler may destroy or deactivate
/// objects (its own included) safely. Main thread only.
class ExecuteEvents {
 public:
  static bool ShouldSendTo(const Component* component);

  /// Whether `object` has a component that would receive `H` events.
  template <class H>
  static bool CanHandle(const GameObject* object) {
    if (!object || object->IsDestroyed()) return false;
    for (const auto& c : object->components())
      if (dynamic_cast<H*>(c.get()) && ShouldSendTo(c.get())) return true;
    return false;
  }

  /// Calls `fn(handler)` on every receiving `H` of `target`, in component
  /// order. Returns whether any was called.
  template <class H, class F>
  static bool Execute(GameObject* target, F&& fn) {
    if (!target || target->IsDestroyed()) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
      if (dynamic_cast<H*>(c.get()) && ShouldSendTo(c.get())) handlers.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& ref : handlers) {
      Component* c = ref.get();
      if (!c || !ShouldSendTo(c)) continue;
      if (H* h = dynamic_cast<H*>(c)) {
        fn(*h);
        any = true;
      }
    }
    return any;
  }
  template <class H, class F>
  static bool Execute(const Ref<GameObject>& target, F&& fn) {
    return Execute<H>(target.get(), std::forward<F>(fn));
  }

  /// The first object from `root` up through its parents that can handle
  /// `H`; null when none can.
  template <class H>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  /// Executes on the first object up from `root` that can handle `H`, and
  /// returns it (null when none could, or when its handlers destroyed it).
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* root, F&& fn) {
    const Ref<GameObject> handler = GetEventHandler<H>(root);
    if (handler) Execute<H>(handler, std::forward<F>(fn));
    return handler.get();
  }
};

}  // namespace engine
