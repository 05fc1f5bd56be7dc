#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
/// Shared between an engine object and every weak reference to it; the
/// pointer is cleared the moment the object is destroyed.
struct Life {
  Object* ptr = nullptr;
};
}  // namespace detail

/// Base of everything the engine owns and destroys: game objects and
/// components. Not copyable; referenced from other objects only through `Ref`.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  /// True once destruction has run; the object is about to be freed.
  bool IsDestroyed() const { return _life->ptr == nullptr; }
  /// True once Destroy() was asked for, before the deferred destruction runs.
  bool IsDestroyPending() const { return _destroyPending; }

  const std::shared_ptr<detail::Life>& life() const { return _life; }

 protected:
  std::string _name;

 private:
  friend class World;
  std::shared_ptr<detail::Life> _life;
  bool _destroyPending = false;
};

/// A weak reference to an engine object or component. It reads as null once
/// the object has been destroyed, so holding one never dangles. Copy freely;
/// use it for every reference from one object to another.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers
  Ref(T* object) {        // NOLINT: a live object converts implicitly
    if (object) _life = static_cast<const Object*>(object)->life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : _life(other.lifeToken()) {}  // NOLINT

  T* get() const { return _life && _life->ptr ? static_cast<T*>(_life->ptr) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  void Reset() { _life.reset(); }
  const std::shared_ptr<detail::Life>& lifeToken() const { return _life; }

 private:
  std::shared_ptr<detail::Life> _life;
};

/// Casts a reference by dynamic type: null when the object is not a `T`.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
