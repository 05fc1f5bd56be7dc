#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler;

namespace detail {
size_t NextWorldStateSlot();
template <class T>
size_t WorldStateSlot() {
  static const size_t SLOT = NextWorldStateSlot();
  return SLOT;
}
}  // namespace detail

/// Owns every game object and runs the component lifecycle. One world per
/// engine; reach it through `Engine::Current().world()` or the free functions
/// below. Main thread only.
class World {
 public:
  /// Scene handle of objects that survive scene changes.
  static constexpr int PERSISTENT_SCENE = -1;

  explicit World(Scheduler& scheduler);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();

  /// May run inside any callback: an object made during a frame phase gets
  /// its per-frame hooks from the next phase on.
  GameObject* CreateObject(std::string name, Transform* parent, bool ui);

  /// Marks an object or component for destruction at the end of the current
  /// frame phase. Destroying an object destroys its children. May run inside
  /// any callback.
  void Destroy(Object* object);
  /// Destroys now: OnDisable then OnDestroy, then the memory is freed. Use
  /// only outside callbacks of the object itself.
  void DestroyImmediate(Object* object);
  /// Runs pending destructions; called by the frame loop after each phase.
  /// Not inside a callback.
  void FlushDestroyed();
  /// Destroys every object of one scene (or all of them), immediately. Not
  /// inside a callback of those objects (scene switches run between phases).
  void DestroyScene(int sceneHandle);
  void DestroyAll();

  /// Moves an object's root to the persistent set.
  void DontDestroyOnLoad(GameObject* object);

  /// While a build scope is open, new objects and components are not
  /// awakened; closing the outermost scope awakens them in creation order,
  /// so builders can wire references before any Awake runs.
  void BeginBuild();
  void EndBuild();
  bool building() const { return _buildDepth > 0; }
  /// Runs `work` as if no build scope were open: what it creates is
  /// awakened at once, while the open scopes' own objects stay pending.
  /// For services a builder reaches that must be whole when handed out.
  void OutsideBuild(const std::function<void()>& work);

  /// State that a module above the core keeps per world (the enabled event
  /// systems, the enabled selectables): made on first use, destroyed after
  /// every object, with the world. Modules keep no state of their own beside it.
  template <class T>
  T& State() {
    const size_t slot = detail::WorldStateSlot<T>();
    if (slot >= _states.size()) _states.resize(slot + 1);
    if (!_states[slot])
      _states[slot] = StatePtr(new T(), StateDeleter{[](void* p) { delete static_cast<T*>(p); }});
    return *static_cast<T*>(_states[slot].get());
  }

  /// Objects are created in this scene.
  int activeScene() const { return _activeScene; }
  void SetActiveScene(int handle) { _activeScene = handle; }

  /// Components of type T on objects active in the hierarchy, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : _components) {
      if (!c) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : _components) {
      if (!c) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  /// Root objects in creation order.
  std::vector<GameObject*> RootObjects(int sceneHandle) const;
  /// The first object with this name (active in the hierarchy); null if none.
  GameObject* Find(const std::string& name) const;
  size_t objectCount() const;

  // Frame phases (driven by the engine).
  void RunFixedUpdate();
  void RunStartAndUpdate();
  void RunLateUpdate();
  void RunApplicationQuit();

  // Lifecycle plumbing used by GameObject, Transform and Behaviour.
  void OnComponentAdded(GameObject* object, Component* component);
  void RefreshActive(GameObject* object);
  void OnBehaviourEnabledChanged(Behaviour* behaviour);
  void OnParentChanged(GameObject* object);

 private:
  void RunHook(void (Component::*hook)(), bool startedOnly);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void Propagate(GameObject* object);
  void DestroyObjectNow(GameObject* object, bool detach);
  void DestroyComponentNow(Component* component);
  void Unregister(Component* component);
  void Compact();
  static void Kill(Object* object);

  struct StateDeleter {
    void (*destroy)(void*) = nullptr;
    void operator()(void* p) const {
      if (destroy) destroy(p);
    }
  };
  using StatePtr = std::unique_ptr<void, StateDeleter>;

  Scheduler& _scheduler;
  // Declared before the objects so that it is destroyed after them: their
  // destructors may still leave the module state.
  std::vector<StatePtr> _states;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _components;
  std::vector<Behaviour*> _behaviours;
  std::vector<Behaviour*> _startQueue;
  std::vector<Ref<Object>> _destroyQueue;
  std::vector<Ref<Object>> _destroyScratch;
  std::vector<Component*> _pendingAwake;
  int _buildDepth = 0;
  // Walks of the object and behaviour lists; compaction waits until none runs.
  DispatchGuard _dispatch;
  int _activeScene = 0;
  bool _needsCompact = false;
  bool _flushing = false;
};

/// Deferred destruction of an object or component (see World::Destroy).
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.get()));
}
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

/// Builds a new object tree with `builder` under `parent` (or as a root),
/// then runs the lifecycle as for any new object: Awake and OnEnable for
/// everything active, after the builder has wired its references.
GameObject* Instantiate(const std::function<GameObject*(Transform* parent)>& builder,
                        Transform* parent = nullptr);

/// RAII form of World::BeginBuild/EndBuild.
class BuildScope {
 public:
  BuildScope() { World::Current().BeginBuild(); }
  ~BuildScope() { World::Current().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
