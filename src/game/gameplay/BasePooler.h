#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/io/Prefab.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Velmo {

/// A pool of copies of one template, handed out and taken back so that
/// nothing is created or destroyed during play. It grows by `m_size`
/// copies whenever it runs dry. `T` is the component the pooled objects
/// carry; the typed pools derive from `BasePooler<T>`. Main thread only.
///
/// Free objects are inactive children of the pool. Handed-out objects stay
/// inactive until the caller activates them, and may be moved anywhere;
/// `ReturnObject` brings them back.
template <class T>
class BasePooler : public engine::Behaviour {
  static_assert(std::is_base_of_v<engine::Component, T>, "pools hand out components");

 public:
  /// The template copied (scene data).
  std::shared_ptr<const engine::Prefab> m_prefab;
  /// Copies made per batch.
  int m_size = 10;
  std::vector<engine::Ref<T>> m_freeList;
  std::vector<engine::Ref<T>> m_usedList;

  /// A free object, still inactive; the pool grows by a batch when none is
  /// free. Null only when the template cannot be copied (logged).
  T* GetObject() {
    Prune(m_freeList);
    if (m_freeList.empty()) CreateObject(BatchSize());
    if (m_freeList.empty()) return nullptr;
    engine::Ref<T> pooled = std::move(m_freeList.back());
    m_freeList.pop_back();
    m_usedList.push_back(pooled);
    return pooled.get();
  }

  /// Takes an object back: it becomes an inactive child of the pool at local
  /// position zero. One that is not handed out is left alone, with a warning.
  void ReturnObject(T* pooledObject) {
    auto used = std::find_if(m_usedList.begin(), m_usedList.end(), [&](const engine::Ref<T>& r) {
      return pooledObject && r == pooledObject;
    });
    if (used == m_usedList.end()) {
      engine::Log::Warning("Already returned {}",
                           pooledObject ? pooledObject->gameObject()->name() : std::string("null"));
      return;
    }
    m_usedList.erase(used);
    m_freeList.emplace_back(pooledObject);
    engine::Transform* pooled = pooledObject->transform();
    pooled->SetParent(transform());
    pooled->SetLocalPosition(engine::Vec3(0, 0, 0));
    pooledObject->gameObject()->SetActive(false);
  }

  /// Adds `number` inactive copies of the template to the free list.
  void CreateObject(int number) {
    for (int i = 0; i < number; ++i) {
      if (!m_prefab) {
        engine::Log::Warning("{} on {} has no template to copy", PoolName(), gameObject()->name());
        return;
      }
      engine::GameObject* copy = m_prefab->Instantiate(transform());
      if (!copy) return;  // the prefab has said why
      T* pooled = copy->GetComponent<T>();
      if (!pooled) {
        engine::Log::Warning("{} on {}: the template {} carries no {}", PoolName(),
                             gameObject()->name(), m_prefab->path(), engine::DottedTypeName<T>());
        engine::DestroyImmediate(copy);
        return;
      }
      copy->SetActive(false);
      m_freeList.emplace_back(pooled);
    }
  }

  /// The objects handed out and not yet returned.
  const std::vector<engine::Ref<T>>& GetAllUsedObjects() {
    Prune(m_usedList);
    return m_usedList;
  }

 protected:
  void Awake() override {
    m_freeList.reserve(static_cast<size_t>(std::max(m_size, 0)));
    m_usedList.reserve(static_cast<size_t>(std::max(m_size, 0)));
    CreateObject(m_size);
  }

 private:
  /// A batch size of 0 or less would leave an empty pool empty for ever.
  int BatchSize() const { return m_size > 0 ? m_size : 1; }

  const std::string& PoolName() const { return engine::DottedTypeName<BasePooler<T>>(); }

  /// Pooled objects destroyed by someone else are forgotten.
  static void Prune(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
  }
};

}  // namespace Velmo
