#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint32_t;

/// A multicast event. Listeners are either persistent (bound when the object
/// was built, like a prefab's button bindings) or runtime (added by code);
/// `RemoveAllListeners` removes only the runtime ones.
///
/// Listeners added while the event is being raised are not called until the
/// next `Invoke`; listeners removed while it is raised are not called again.
/// Main thread only.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerId AddListener(Callback fn) { return Add(std::move(fn), false); }
  ListenerId AddPersistentListener(Callback fn) { return Add(std::move(fn), true); }

  /// Removes one listener of either kind. Unknown ids are ignored.
  void RemoveListener(ListenerId id) {
    for (auto* list : {&_listeners, &_pending}) {
      for (auto& l : *list)
        if (l.id == id) l.removed = true;
    }
    _dirty = true;
    Compact();
  }

  /// Removes the runtime listeners; persistent ones stay.
  void RemoveAllListeners() {
    for (auto* list : {&_listeners, &_pending}) {
      for (auto& l : *list)
        if (!l.persistent) l.removed = true;
    }
    _dirty = true;
    Compact();
  }

  void Invoke(Args... args) {
    ++_depth;
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n; ++i) {
      if (_listeners[i].removed) continue;
      _listeners[i].fn(args...);
    }
    --_depth;
    Compact();
  }

  size_t ListenerCount() const { return Count(false); }
  size_t PersistentListenerCount() const { return Count(true); }

 private:
  struct Listener {
    ListenerId id;
    Callback fn;
    bool persistent;
    bool removed;
  };

  ListenerId Add(Callback fn, bool persistent) {
    ListenerId id = ++_nextId;
    // While raising, the live list must not reallocate under the running
    // callback, so new listeners wait in a side list.
    (_depth > 0 ? _pending : _listeners).push_back({id, std::move(fn), persistent, false});
    if (_depth > 0) _dirty = true;
    return id;
  }

  void Compact() {
    if (_depth > 0 || !_dirty) return;
    std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
    for (auto& l : _pending)
      if (!l.removed) _listeners.push_back(std::move(l));
    _pending.clear();
    _dirty = false;
  }

  size_t Count(bool persistent) const {
    size_t n = 0;
    for (auto* list : {&_listeners, &_pending})
      for (auto& l : *list)
        if (!l.removed && l.persistent == persistent) ++n;
    return n;
  }

  std::vector<Listener> _listeners;
  std::vector<Listener> _pending;
  int _depth = 0;
  bool _dirty = false;
  ListenerId _nextId = 0;
};

}  // namespace engine
