#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <mutex>
#include <string>

namespace Velmo {

template <class T = void>
class Singleton;

/// What every singleton type shares: the quitting flag.
template <>
class Singleton<void> : public engine::Behaviour {
 public:
  /// True once the application has started quitting; from then on no
  /// singleton is handed out.
  static bool Quitting() { return _quitting; }

  /// A new engine in the same process (tests) starts with the flag down.
  static void ResetQuittingForNewRun() { _quitting = false; }

 protected:
  void OnApplicationQuit() override { _quitting = true; }

 private:
  static inline bool _quitting = false;
};

/// A component that exists once: found in the loaded scenes or created on
/// first use, and (unless `_persistent` is cleared) surviving scene changes.
/// `T` is the concrete component class.
template <class T>
class Singleton : public Singleton<void> {
 public:
  /// The one instance of `T`, created if needed; none while quitting.
  static T* GetInstance() {
    const std::string& name = engine::DottedTypeName<T>();
    if (Quitting()) {
      engine::Log::Warning(
          "[{0}<{1}>] Instance will not be returned because the application is quitting.",
          "Singleton", name);
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (T* existing = _instance.get()) return existing;

    auto found = engine::FindObjectsOfType<T>();
    T* chosen = nullptr;
    if (found.empty()) {
      engine::Log::Info(
          "[{0}<{1}>] An instance is needed in the scene and no existing instances were found, "
          "so a new instance will be created.",
          "Singleton", name);
      // Inside a builder's scope a new component would wait for the scope to
      // close before its creation step runs; a singleton is handed out whole.
      engine::World::Current().OutsideBuild([&] {
        auto* object = engine::GameObject::Create(fmt::format("({0}){1}", "Singleton", name));
        chosen = object->AddComponent<T>();
      });
    } else {
      if (found.size() > 1) {
        engine::Log::Warning(
            "[{0}<{1}>] There should never be more than one {2} of type {3} in the scene, but {4} "
            "were found. The first instance found will be used, and all others will be destroyed.",
            "Singleton", name, "Singleton", name, found.size());
        for (size_t i = 1; i < found.size(); ++i) engine::Destroy(found[i]);
      }
      chosen = found.front();
    }
    _instance = chosen;
    return chosen;
  }

 protected:
  /// Called once when the component is created, after the persistence step.
  virtual void OnAwake() {}

  /// Set in scene data; no class of the game changes it in code.
  bool _persistent = true;

  void Awake() final {
    if (_persistent) engine::DontDestroyOnLoad(gameObject());
    OnAwake();
  }

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static inline engine::Ref<T> _instance;
};

}  // namespace Velmo
