#include "game/data/AddressableManager.h"

#include <utility>

namespace Velmo {

engine::Task AddressableManager::LoadAssetsFromSceneData(const SceneData* data) {
  return LoadAll(data ? std::optional<SceneData>(*data) : std::nullopt);
}

engine::Task AddressableManager::LoadAll(std::optional<SceneData> data) {
  if (!data) co_return;
  // Each load runs as a task of this manager, so it cannot outlive the store
  // it writes to; the awaiting task may belong to someone else and so checks
  // that the manager is still there before it starts the next one.
  const engine::Ref<AddressableManager> self(this);
  for (const engine::AssetReference& reference : data->Sprites) {
    if (!self) co_return;
    co_await engine::WaitForTask(StartTask(Sprite.LoadAsset(reference)));
  }
  for (const engine::AssetReference& reference : data->SceneObjects) {
    if (!self) co_return;
    co_await engine::WaitForTask(StartTask(SceneObject.LoadAsset(reference)));
  }
}

void AddressableManager::ReleaseAssetsFromSceneData(const SceneData* data) {
  if (!data) return;
  for (const engine::AssetReference& reference : data->Sprites) {
    Sprite.ReleaseAsset(AddressableBase<engine::Sprite>::NameOf(reference));
  }
  for (const engine::AssetReference& reference : data->SceneObjects) {
    SceneObject.ReleaseAsset(AddressableBase<engine::Prefab>::NameOf(reference));
  }
}

}  // namespace Velmo
