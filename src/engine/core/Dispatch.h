#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// What a handler tells the dispatch that called it.
enum class DispatchResult { Continue, Stop };

/// The engine's one rule for calling handlers that may change what is being
/// dispatched (add or remove handlers, destroy objects, restart a state):
///
/// - A dispatch walks a snapshot: what was there when the outermost dispatch
///   began. Anything added meanwhile waits for the next dispatch.
/// - Anything removed meanwhile is skipped from then on; the list itself is
///   only tidied when the outermost dispatch ends.
/// - A dispatch stops as soon as a handler reports `Stop`, or as soon as the
///   state it walks has been replaced (`Invalidate`, seen by `Scope::Changed`).
/// - A dispatch that must not run inside itself asks `Dispatching()` first.
///
/// Every mutator of a guarded list says in its comment whether it may run
/// inside a callback; the ones that may are written against this rule.
class DispatchGuard {
 public:
  /// One dispatch, for as long as it lives.
  class Scope {
   public:
    explicit Scope(DispatchGuard& guard) : _guard(guard), _generation(guard._generation) {
      ++guard._depth;
    }
    ~Scope() { --_guard._depth; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    /// The walked state was replaced since this dispatch began: stop.
    bool Changed() const { return _guard._generation != _generation; }
    /// This is the outermost dispatch: deferred changes apply when it ends.
    bool Outermost() const { return _guard._depth == 1; }

   private:
    DispatchGuard& _guard;
    uint32_t _generation;
  };

  bool Dispatching() const { return _depth > 0; }
  /// The walked state is replaced: every running dispatch stops at its next check.
  void Invalidate() { ++_generation; }

  /// For a dispatch whose handlers may destroy the guard's owner, where a
  /// `Scope` would outlive it: remember `Generation()`, check the owner is
  /// still alive after each handler, then `ChangedSince`.
  uint32_t Generation() const { return _generation; }
  bool ChangedSince(uint32_t generation) const { return _generation != generation; }

 private:
  int _depth = 0;
  uint32_t _generation = 0;
};

/// A list of entries that handlers called from it may change, by the rule above.
template <class T>
class DispatchList {
 public:
  struct Entry {
    T item;
    bool live = true;
  };

  /// May run inside a callback: then the entry joins when the outermost
  /// dispatch ends.
  void Add(T item) {
    if (_guard.Dispatching()) {
      _added.push_back(Entry{std::move(item), true});
      _dirty = true;
    } else {
      _entries.push_back(Entry{std::move(item), true});
    }
  }

  /// Marks every live entry that `remove` accepts; `remove` may act on the
  /// entry it accepts. May run inside a callback: marked entries are skipped
  /// at once and dropped when no dispatch runs.
  template <class Pred>
  void RemoveIf(Pred&& remove) {
    for (auto* list : {&_entries, &_added})
      for (Entry& e : *list)
        if (e.live && remove(e.item)) {
          e.live = false;
          _dirty = true;
        }
    if (!_guard.Dispatching()) Tidy();
  }

  /// Whether a live entry (waiting ones included) satisfies `pred`.
  template <class Pred>
  bool AnyLive(Pred&& pred) const {
    for (const auto* list : {&_entries, &_added})
      for (const Entry& e : *list)
        if (e.live && pred(e.item)) return true;
    return false;
  }

  /// How many live entries (waiting ones included) satisfy `pred`.
  template <class Pred>
  std::size_t CountLive(Pred&& pred) const {
    std::size_t n = 0;
    for (const auto* list : {&_entries, &_added})
      for (const Entry& e : *list)
        if (e.live && pred(e.item)) ++n;
    return n;
  }

  /// Calls `handle(entry)` for each live entry of the snapshot, in order, until
  /// one returns `DispatchResult::Stop`. A handler may clear its own entry's
  /// `live` flag to drop it. Returns false when a handler stopped the dispatch.
  template <class Handler>
  bool Dispatch(Handler&& handle) {
    bool finished = true;
    {
      DispatchGuard::Scope scope(_guard);
      const std::size_t n = _entries.size();
      for (std::size_t i = 0; i < n; ++i) {
        if (!_entries[i].live) continue;
        const DispatchResult result = handle(_entries[i]);
        if (!_entries[i].live) _dirty = true;
        if (result == DispatchResult::Stop) {
          finished = false;
          break;
        }
      }
    }
    if (!_guard.Dispatching()) Tidy();
    return finished;
  }

  /// Drops everything. Not inside a callback of this list.
  void Clear() {
    _entries.clear();
    _added.clear();
    _dirty = false;
  }

 private:
  void Tidy() {
    if (!_dirty) return;
    _dirty = false;
    std::erase_if(_entries, [](const Entry& e) { return !e.live; });
    for (Entry& e : _added)
      if (e.live) _entries.push_back(std::move(e));
    _added.clear();
  }

  DispatchGuard _guard;
  std::vector<Entry> _entries;
  std::vector<Entry> _added;
  // Something was removed or is waiting to join.
  bool _dirty = false;
};

}  // namespace engine
