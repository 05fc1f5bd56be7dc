/*
 * Runs the lifecycle of game objects and components, from creation through awakening and per-frame
 * hooks to destruction. CreateObject and OnComponentAdded append to lists in which an entry
 * remembers its own index, and activation runs Awake once before pairing OnEnable with OnDisable.
 * Destruction nulls list slots instead of erasing them, and Compact closes the gaps once no
 * dispatch is running, so loops survive callbacks that change the world. Deferred destroys wait in
 * a queue for FlushDestroyed, while build scopes hold back Awake until the outermost one closes.
 */
#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
// Pre-order walk of a subtree.
void Collect(GameObject* object, std::vector<GameObject*>& out) {
  // A parent lands before its descendants; DestroyObjectNow relies on this when it walks the list
  // backwards.
  out.push_back(object);
  for (Transform* child : object->transform()->children()) Collect(child->gameObject(), out);
}
}  // namespace

size_t detail::NextWorldStateSlot() {
  // WorldStateSlot keeps the number in a static per type, so a type uses the same index in the
  // state list of whichever world asks.
  static std::atomic<size_t> next{0};
  return next++;
}

World::World(Scheduler& scheduler) : _scheduler(scheduler) {}

World::~World() {
  // Runs while the members are still alive, because OnDisable and OnDestroy may reach the lists
  // and module state. The scheduler must outlive the world, since stopping tasks here calls into
  // it.
  DestroyAll();
}

World& World::Current() {
  return Engine::Current().world();
}

GameObject* World::CreateObject(std::string name, Transform* parent, bool ui) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->_name = std::move(name);
  go->_isRect = ui;
  // A parent's scene wins over the active one, so a tree stays within a single scene.
  go->_scene = parent ? parent->gameObject()->_scene : _activeScene;
  // The index is taken before the push: with three slots in the list the object gets 3 and lands
  // in slot 3.
  go->_registryIndex = _objects.size();
  _objects.push_back(std::move(owned));

  std::unique_ptr<Transform> t;
  if (ui)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  go->_transform = t.get();
  // Both directions of the link are set by hand, without SetParent, since the new object has no
  // earlier state to propagate.
  if (parent) {
    t->_parent = parent;
    parent->_children.push_back(t.get());
  }
  // Must be settled before the transform is attached, because OnComponentAdded reads this flag to
  // decide whether to awaken at once.
  go->_activeInHierarchy = !parent || parent->gameObject()->_activeInHierarchy;
  go->AttachComponent(std::move(t));
  return go;
}

void World::OnComponentAdded(GameObject* object, Component* c) {
  c->_registryIndex = _components.size();
  _components.push_back(c);
  if (c->_isBehaviour) {
    auto* b = static_cast<Behaviour*>(c);
    b->_behaviourIndex = _behaviours.size();
    _behaviours.push_back(b);
    // Queued even when the object is inactive or a build is open; RunStartAndUpdate leaves the
    // entry waiting until the behaviour is awake, enabled and active.
    b->_startQueued = true;
    _startQueue.push_back(b);
  }
  if (_buildDepth > 0) {
    _pendingAwake.push_back(c);
    return;
  }
  // On an inactive object nothing happens yet; Propagate awakens the component when the object is
  // first activated.
  if (object->_activeInHierarchy) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  GameObject* go = c->_gameObject;
  if (!c->_awoken) {
    // Set before the call, so an activation triggered from inside Awake cannot run Awake a second
    // time.
    c->_awoken = true;
    c->Awake();
    if (c->IsDestroyed() || c->IsDestroyPending()) return;
  }
  // Tested after Awake, which may have disabled the component or deactivated its object. A
  // disabled component is therefore awakened but gets no OnEnable.
  if (!c->_onEnabled && c->_enabled && go->_activeInHierarchy && !c->IsDestroyPending()) {
    c->_onEnabled = true;
    c->OnEnable();
  }
}

void World::DeactivateComponent(Component* c) {
  // Keeps the callbacks paired: a component that never had OnEnable gets no OnDisable, and a
  // repeated call does nothing.
  if (!c->_onEnabled) return;
  c->_onEnabled = false;
  c->OnDisable();
}

void World::RefreshActive(GameObject* object) {
  Transform* parent = object->_transform->_parent;
  const bool parentActive = !parent || parent->gameObject()->_activeInHierarchy;
  const bool now = object->_activeSelf && parentActive;
  if (now == object->_activeInHierarchy) return;
  Propagate(object);
}

void World::Propagate(GameObject* object) {
  // Flags first, for the whole subtree, so every callback sees the settled
  // state; then the callbacks, in pre-order.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    Transform* parent = go->_transform->_parent;
    // The parent's flag is already updated, because parents leave the stack before their children.
    const bool now = go->_activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
    // An unchanged object ends the descent. For example, a child switched off by itself stays
    // inactive when its parent turns on, so its own subtree needs no visit.
    if (now == go->_activeInHierarchy) continue;
    go->_activeInHierarchy = now;
    changed.push_back(go);
    const auto& kids = go->_transform->children();
    // Pushed in reverse so that the first child is popped first, which gives pre-order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  // Inside a build only the flags change; EndBuild reads them later to choose what to awaken.
  if (_buildDepth > 0) return;

  // References rather than plain pointers, because a callback for one object may destroy another
  // that is still in the list.
  std::vector<std::pair<Ref<GameObject>, bool>> work;
  work.reserve(changed.size());
  for (GameObject* go : changed) work.emplace_back(go, go->_activeInHierarchy);
  const DispatchGuard::Scope dispatch(_dispatch);
  for (auto& [ref, target] : work) {
    GameObject* go = ref.get();
    if (!go) continue;
    // The size is read again on each pass, since a callback may add or remove components of this
    // object.
    for (size_t i = 0; i < go->_components.size(); ++i) {
      // A callback may have flipped the object back; then the newer change
      // has already run its own callbacks.
      if (go->_activeInHierarchy != target) break;
      Component* c = go->_components[i].get();
      if (target) {
        ActivateComponent(c);
      } else {
        // Tasks stop before OnDisable when the object goes inactive. Disabling just the behaviour
        // takes the path through OnBehaviourEnabledChanged, which does not stop them.
        if (c->_isBehaviour && static_cast<Behaviour*>(c)->_taskCount > 0)
          _scheduler.StopAll(static_cast<Behaviour*>(c));
        DeactivateComponent(c);
      }
    }
  }
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
  // A behaviour not yet awakened needs nothing here: ActivateComponent reads the enabled flag when
  // its turn comes.
  if (_buildDepth > 0 || !b->_awoken) return;
  if (!b->_gameObject->_activeInHierarchy) return;
  if (b->_enabled) {
    if (!b->_onEnabled) {
      b->_onEnabled = true;
      b->OnEnable();
    }
  } else {
    DeactivateComponent(b);
  }
}

void World::OnParentChanged(GameObject* object) {
  Transform* parent = object->_transform->_parent;
  // An object that becomes a root keeps the scene it had; under a parent, the whole subtree takes
  // the parent's scene.
  const int scene = parent ? parent->gameObject()->_scene : object->_scene;
  std::vector<GameObject*> subtree;
  Collect(object, subtree);
  for (GameObject* go : subtree) go->_scene = scene;
  RefreshActive(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Starts from the root even when given a child, so a tree is not split between scenes.
  GameObject* root = object->_transform->root()->gameObject();
  std::vector<GameObject*> subtree;
  Collect(root, subtree);
  for (GameObject* go : subtree) go->_scene = PERSISTENT_SCENE;
}

void World::BeginBuild() {
  ++_buildDepth;
}

void World::OutsideBuild(const std::function<void()>& work) {
  const int depth = _buildDepth;
  // With the depth at zero, OnComponentAdded awakens components on active objects immediately
  // instead of queueing them.
  _buildDepth = 0;
  work();
  _buildDepth = depth;
}

void World::EndBuild() {
  assert(_buildDepth > 0);
  // With two nested scopes, the first close takes the depth from 2 to 1 and returns; the second
  // reaches 0 and awakens.
  if (--_buildDepth > 0) return;
  // The list is copied into references and cleared first, because an Awake may destroy later
  // entries or open a new build that queues its own.
  std::vector<Ref<Component>> pending;
  pending.reserve(_pendingAwake.size());
  for (Component* c : _pendingAwake)
    if (c) pending.emplace_back(c);
  _pendingAwake.clear();
  for (auto& ref : pending) {
    Component* c = ref.get();
    // Components on inactive objects are dropped from the pending list here and awaken through
    // Propagate instead.
    if (c && c->_gameObject->_activeInHierarchy) ActivateComponent(c);
  }
}

void World::Destroy(Object* object) {
  // The pending flag makes a second request for the same object harmless: it is queued once.
  if (!object || object->IsDestroyed() || object->_destroyPending) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Warning("Destroying the transform of '{}' is not allowed; destroy the object instead",
                 static_cast<Transform*>(object)->gameObject()->name());
    return;
  }
  object->_destroyPending = true;
  _destroyQueue.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  // A pending object is still accepted, so a queued destroy can be brought forward; its queue
  // entry then reads null and is skipped.
  if (!object || object->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go, true);
  } else if (dynamic_cast<Transform*>(object)) {
    Destroy(object);  // refused with the same warning
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
  // During a flush the compaction is left to FlushDestroyed, which does it once at the end.
  if (!_flushing) Compact();
}

void World::FlushDestroyed() {
  if (_flushing) return;
  if (_destroyQueue.empty()) {
    // Picks up a compaction that an earlier destroy had to postpone because a dispatch was
    // running.
    if (_needsCompact) Compact();
    return;
  }
  _flushing = true;
  while (!_destroyQueue.empty()) {
    // Swapping lets callbacks queue more while this batch is walked. If destroying A queues B, B
    // is handled in the next round of the same flush.
    std::swap(_destroyQueue, _destroyScratch);
    for (auto& ref : _destroyScratch) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyObjectNow(go, true);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
    _destroyScratch.clear();
  }
  _flushing = false;
  Compact();
}

void World::DestroyObjectNow(GameObject* object, bool detach) {
  std::vector<GameObject*> subtree;
  Collect(object, subtree);
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());

  // Everything stops first: tasks, delayed calls, OnDisable of what was on.
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go) continue;
    go->_destroyPending = true;
    for (size_t i = 0; i < go->_components.size(); ++i) {
      Component* c = go->_components[i].get();
      c->_destroyPending = true;
      if (c->_isBehaviour) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->_taskCount > 0) _scheduler.StopAll(b);
        if (b->_invokeCount > 0) _scheduler.CancelInvoke(b, nullptr);
      }
      DeactivateComponent(c);
    }
  }
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go) continue;
    for (size_t i = 0; i < go->_components.size(); ++i) {
      Component* c = go->_components[i].get();
      // A component that was never awakened, such as one on an object that stayed inactive, gets
      // no OnDestroy.
      if (c->_awoken) c->OnDestroy();
    }
  }

  GameObject* top = object;
  if (detach && !top->IsDestroyed()) {
    if (Transform* parent = top->_transform->_parent) {
      // Without this the surviving parent would keep a dangling pointer in its child list.
      std::erase(parent->_children, top->_transform);
      top->_transform->_parent = nullptr;
    }
  }
  // Children first, so no freed parent is ever reachable from a live child.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* go = it->get();
    if (!go) continue;
    for (auto& c : go->_components) {
      Unregister(c.get());
      Kill(c.get());
    }
    go->_calls.clear();
    Kill(go);
    const size_t idx = go->_registryIndex;
    // Ownership moves to a local first, so the slot is already null while the destructor runs.
    std::unique_ptr<GameObject> owned = std::move(_objects[idx]);
    _needsCompact = true;
    owned.reset();
  }
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->_gameObject;
  Ref<Component> ref(c);
  c->_destroyPending = true;
  if (c->_isBehaviour) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->_taskCount > 0) _scheduler.StopAll(b);
    if (b->_invokeCount > 0) _scheduler.CancelInvoke(b, nullptr);
  }
  DeactivateComponent(c);
  // OnDisable may itself have destroyed the component, so the reference is tested before each
  // further use.
  if (ref && c->_awoken) c->OnDestroy();
  if (!ref) return;
  // Calls owned by this component go before it is freed, or the object would keep entries pointing
  // at it.
  std::erase_if(go->_calls, [c](const GameObject::Call& call) { return call.owner == c; });
  Unregister(c);
  Kill(c);
  auto it = std::find_if(go->_components.begin(), go->_components.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != go->_components.end()) go->_components.erase(it);
}

void World::Unregister(Component* c) {
  // The slot is cleared only if it still holds this component, so a stale index cannot wipe out
  // another entry.
  if (c->_registryIndex < _components.size() && _components[c->_registryIndex] == c)
    _components[c->_registryIndex] = nullptr;
  if (c->_isBehaviour) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->_behaviourIndex < _behaviours.size() && _behaviours[b->_behaviourIndex] == b)
      _behaviours[b->_behaviourIndex] = nullptr;
    if (b->_startQueued) {
      std::replace(_startQueue.begin(), _startQueue.end(), b, static_cast<Behaviour*>(nullptr));
      b->_startQueued = false;
    }
  }
  std::replace(_pendingAwake.begin(), _pendingAwake.end(), c, static_cast<Component*>(nullptr));
  _needsCompact = true;
}

void World::Kill(Object* o) {
  // Only marks the object as gone; callers free the memory afterwards.
  o->_life->ptr = nullptr;
}

void World::Compact() {
  // The flag stays set when a dispatch blocks the work, so a later call can finish it.
  if (!_needsCompact || _dispatch.Dispatching()) return;
  _needsCompact = false;
  size_t w = 0;
  for (size_t r = 0; r < _objects.size(); ++r) {
    if (!_objects[r]) continue;
    // Order is kept: with A, null, C, C moves to slot 1, its index becomes 1 and the list shrinks
    // to two.
    if (w != r) _objects[w] = std::move(_objects[r]);
    _objects[w]->_registryIndex = w;
    ++w;
  }
  _objects.resize(w);
  w = 0;
  for (Component* c : _components) {
    if (!c) continue;
    c->_registryIndex = w;
    _components[w++] = c;
  }
  _components.resize(w);
  w = 0;
  for (Behaviour* b : _behaviours) {
    if (!b) continue;
    b->_behaviourIndex = w;
    _behaviours[w++] = b;
  }
  _behaviours.resize(w);
  std::erase(_startQueue, nullptr);
}

void World::DestroyScene(int sceneHandle) {
  FlushDestroyed();
  for (GameObject* root : RootObjects(sceneHandle)) {
    Ref<GameObject> ref(root);
    if (ref) DestroyObjectNow(root, true);
  }
  Compact();
}

void World::DestroyAll() {
  FlushDestroyed();
  // Gathered up front because destroying one root may destroy others through callbacks; those then
  // read null.
  std::vector<Ref<GameObject>> roots;
  for (auto& o : _objects)
    if (o && !o->_transform->_parent) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (r) DestroyObjectNow(r.get(), true);
  _needsCompact = true;
  Compact();
}

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& o : _objects)
    if (o && !o->IsDestroyed() && !o->_transform->_parent && o->_scene == sceneHandle)
      out.push_back(o.get());
  return out;
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& o : _objects)
    if (o && !o->IsDestroyed() && o->_activeInHierarchy && o->_name == name) return o.get();
  return nullptr;
}

size_t World::objectCount() const {
  size_t n = 0;
  // Destroyed objects can leave null slots until compaction, so the list size would count too
  // many.
  for (const auto& o : _objects)
    if (o && !o->IsDestroyed()) ++n;
  return n;
}

void World::RunHook(void (Component::*hook)(), bool startedOnly) {
  // Behaviours added by a hook wait for the next frame; ones destroyed by a
  // hook leave a null slot until the phase ends.
  const DispatchGuard::Scope dispatch(_dispatch);
  // The count is fixed before the loop: with five behaviours, one added by a hook sits at index 5
  // and is not visited. Indexing also survives a reallocation of the list.
  const size_t n = _behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _behaviours[i];
    if (!b || !b->_gameObject->_activeInHierarchy) continue;
    // Frame hooks need a started and enabled behaviour. The quit hook asks only for an awakened
    // one, so disabled behaviours on active objects receive it too.
    if (startedOnly ? !(b->_started && b->_enabled) : !b->_awoken) continue;
    (b->*hook)();
  }
}

void World::RunFixedUpdate() {
  RunHook(&Component::FixedUpdate, true);
}

void World::RunStartAndUpdate() {
  {
    const DispatchGuard::Scope dispatch(_dispatch);
    const size_t pending = _startQueue.size();
    for (size_t i = 0; i < pending; ++i) {
      Behaviour* b = _startQueue[i];
      // Skipped entries keep their place and are tried again next time.
      if (!b || !b->_awoken || !b->_enabled || !b->_gameObject->_activeInHierarchy) continue;
      // The slot and flags are settled before Start, which may destroy the behaviour and leave
      // nothing valid to write to.
      _startQueue[i] = nullptr;
      b->_startQueued = false;
      b->_started = true;
      b->Start();
    }
    std::erase(_startQueue, nullptr);
  }
  // Runs after the Start pass, so a behaviour started above gets its first Update in the same
  // call.
  RunHook(&Component::Update, true);
}

void World::RunLateUpdate() {
  RunHook(&Component::LateUpdate, true);
}

void World::RunApplicationQuit() {
  RunHook(&Component::OnApplicationQuit, false);
}

void Destroy(Object* object) {
  if (object) World::Current().Destroy(object);
}

void DestroyImmediate(Object* object) {
  if (object) World::Current().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
  World::Current().DontDestroyOnLoad(object);
}

GameObject* Instantiate(const std::function<GameObject*(Transform* parent)>& builder,
                        Transform* parent) {
  World& world = World::Current();
  world.BeginBuild();
  GameObject* root = builder ? builder(parent) : nullptr;
  // Covers a builder that ignored its argument. It happens inside the build scope, so the move
  // triggers no callbacks, and local values are kept.
  if (root && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
  world.EndBuild();
  return root;
}

}  // namespace engine
