#pragma once

#include "engine/core/Dispatch.h"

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
/// Listeners may add and remove listeners while the event is raised, by the
/// engine's dispatch rule (engine/core/Dispatch.h): added ones are first
/// called by the next `Invoke`, removed ones are not called again.
/// Main thread only.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  /// May run inside a listener: the new one is first called by the next Invoke.
  ListenerId AddListener(Callback fn) { return Add(std::move(fn), false); }
  ListenerId AddPersistentListener(Callback fn) { return Add(std::move(fn), true); }

  /// Removes one listener of either kind. Unknown ids are ignored. May run
  /// inside a listener: the removed one is not called again.
  void RemoveListener(ListenerId id) {
    _listeners.RemoveIf([id](const Listener& l) { return l.id == id; });
  }

  /// Removes the runtime listeners; persistent ones stay. May run inside a
  /// listener, like RemoveListener.
  void RemoveAllListeners() {
    _listeners.RemoveIf([](const Listener& l) { return !l.persistent; });
  }

  void Invoke(Args... args) {
    _listeners.Dispatch([&](typename DispatchList<Listener>::Entry& entry) {
      entry.item.fn(args...);
      return DispatchResult::Continue;
    });
  }

  size_t ListenerCount() const { return Count(false); }
  size_t PersistentListenerCount() const { return Count(true); }

 private:
  struct Listener {
    ListenerId id;
    Callback fn;
    bool persistent;
  };

  ListenerId Add(Callback fn, bool persistent) {
    ListenerId id = ++_nextId;
    _listeners.Add({id, std::move(fn), persistent});
    return id;
  }

  size_t Count(bool persistent) const {
    return _listeners.CountLive(
        [persistent](const Listener& l) { return l.persistent == persistent; });
  }

  DispatchList<Listener> _listeners;
  ListenerId _nextId = 0;
};

}  // namespace engine
