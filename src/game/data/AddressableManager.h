#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/io/Prefab.h"
#include "engine/render/Sprite.h"
#include "game/data/AddressableBase.h"
#include "game/data/SceneData.h"

#include <optional>

namespace Velmo {

/// Keeps the assets a scene lists in its `SceneData` loaded while that scene
/// is active: scene switching loads the next scene's sprites and objects
/// before the scene and releases the left scene's. Nothing reads the assets
/// back out of the stores; holding their handles is the point. One of the
/// hub's managers (`Manager::Assets`); main thread only.
class AddressableManager : public engine::Behaviour {
 public:
  AddressableBase<engine::Sprite> Sprite;
  AddressableBase<engine::Prefab> SceneObject;

  /// Loads `data`'s sprites one after another, then its scene objects one
  /// after another, each into its store; the task ends when the last load
  /// has ended. Failed loads are logged and skipped. `data` is copied, so it
  /// need not outlive the task; none (or empty lists) finishes at once. The
  /// loads are tasks of this manager: destroying it ends them and the task
  /// then ends too, leaving the rest unloaded.
  engine::Task LoadAssetsFromSceneData(const SceneData* data);
  /// Releases `data`'s sprites, then its scene objects, by their names;
  /// names that are not stored are skipped. None does nothing.
  void ReleaseAssetsFromSceneData(const SceneData* data);

 private:
  engine::Task LoadAll(std::optional<SceneData> data);
};

}  // namespace Velmo
