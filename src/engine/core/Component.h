#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class World;
class Task;
struct TaskHandle;

/// The optional argument of a call by name (animation events, messages).
using CallArg = std::variant<std::monostate, int, float, std::string>;

/// A part of a game object. The engine owns it; it lives until its object or
/// it is destroyed. All hooks run on the main thread and are empty by
/// default. Only `Behaviour`s receive Start, Update, FixedUpdate and
/// LateUpdate.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Registers a handler that `GameObject::SendMessage(name, ...)` and
  /// animation events reach. `fn` may take nothing, an int, a float, a text
  /// or the raw `CallArg`. The handler is dropped with this component.
  template <class F>
  void RegisterCall(std::string name, F&& fn);

  /// Whether the object has passed Awake.
  bool IsAwake() const { return _awoken; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  /// Behaviours can be switched off on their own; plain components cannot.
  bool _enabled = true;

 private:
  friend class World;
  friend class GameObject;
  friend class Behaviour;
  void RegisterCallRaw(std::string name, std::function<void(const CallArg&)> fn);

  GameObject* _gameObject = nullptr;
  bool _awoken = false;
  bool _onEnabled = false;  // OnEnable ran and OnDisable has not since
  bool _started = false;
  bool _isBehaviour = false;
  bool _startQueued = false;
  size_t _registryIndex = 0;
  size_t _behaviourIndex = 0;
};

/// A component that can be enabled and disabled on its own, receives the
/// per-frame hooks, and runs resumable tasks and delayed calls.
class Behaviour : public Component {
 public:
  Behaviour() { _isBehaviour = true; }
  ~Behaviour() override;

  bool enabled() const { return _enabled; }
  /// OnEnable/OnDisable follow immediately when the object is active.
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Starts a resumable task owned by this behaviour. It runs at once up to
  /// its first wait, then as long as this behaviour's object is active in the
  /// hierarchy: deactivating or destroying the object stops it (disabling the
  /// behaviour does not).
  TaskHandle StartTask(Task task);
  /// Stops one task; its frame is destroyed and it never resumes. A finished
  /// or foreign handle is ignored.
  void StopTask(TaskHandle handle);
  void StopAllTasks();

  /// Calls the handler registered under `name` on this object after `delay`
  /// seconds of game time (then every `repeatRate` seconds when positive).
  void Invoke(const std::string& name, float delay, float repeatRate = 0);
  /// Calls `fn` after `delay` seconds of game time.
  void Invoke(std::function<void()> fn, float delay);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

 private:
  friend class World;
  friend class Scheduler;
  int _taskCount = 0;
  int _invokeCount = 0;
};

namespace detail {
// The declared parameter of a handler, so a float handler is not mistaken for
// an int one (each converts to the other).
template <class T>
struct HandlerParam {
  using type = CallArg;  // generic callables take the raw argument
};
template <class R, class C>
struct HandlerParam<R (C::*)() const> {
  using type = void;
};
template <class R, class C>
struct HandlerParam<R (C::*)()> {
  using type = void;
};
template <class R, class C, class A>
struct HandlerParam<R (C::*)(A) const> {
  using type = std::decay_t<A>;
};
template <class R, class C, class A>
struct HandlerParam<R (C::*)(A)> {
  using type = std::decay_t<A>;
};
template <class F, class = void>
struct HandlerOf {
  using type = CallArg;
};
template <class F>
struct HandlerOf<F, std::void_t<decltype(&F::operator())>> {
  using type = typename HandlerParam<decltype(&F::operator())>::type;
};
template <class R>
struct HandlerOf<R (*)(), void> {
  using type = void;
};
template <class R, class A>
struct HandlerOf<R (*)(A), void> {
  using type = std::decay_t<A>;
};
}  // namespace detail

template <class F>
void Component::RegisterCall(std::string name, F&& fn) {
  using Fn = std::decay_t<F>;
  using Param = typename detail::HandlerOf<Fn>::type;
  if constexpr (std::is_void_v<Param>) {
    RegisterCallRaw(std::move(name), [f = std::forward<F>(fn)](const CallArg&) mutable { f(); });
  } else if constexpr (std::is_same_v<Param, int>) {
    RegisterCallRaw(std::move(name), [f = std::forward<F>(fn)](const CallArg& a) mutable {
      if (auto* i = std::get_if<int>(&a))
        f(*i);
      else if (auto* x = std::get_if<float>(&a))
        f(static_cast<int>(*x));
      else
        f(0);
    });
  } else if constexpr (std::is_same_v<Param, float>) {
    RegisterCallRaw(std::move(name), [f = std::forward<F>(fn)](const CallArg& a) mutable {
      if (auto* x = std::get_if<float>(&a))
        f(*x);
      else if (auto* i = std::get_if<int>(&a))
        f(static_cast<float>(*i));
      else
        f(0.0f);
    });
  } else if constexpr (std::is_same_v<Param, std::string>) {
    RegisterCallRaw(std::move(name), [f = std::forward<F>(fn)](const CallArg& a) mutable {
      if (auto* s = std::get_if<std::string>(&a))
        f(*s);
      else
        f(std::string());
    });
  } else {
    static_assert(std::is_invocable_v<Fn&, const CallArg&>,
                  "a call handler takes nothing, an int, a float, a text or a CallArg");
    RegisterCallRaw(std::move(name), std::function<void(const CallArg&)>(std::forward<F>(fn)));
  }
}

}  // namespace engine
