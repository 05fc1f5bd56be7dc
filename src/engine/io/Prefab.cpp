/*
 * Runs a prefab's stored builder through engine::Instantiate and logs its path when the result is
 * null.
 */
#include "engine/io/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Prefab::Instantiate(Transform* parent) const {
  GameObject* root = engine::Instantiate(_builder, parent);
  if (!root) Log::Warning("Prefab \"{}\" built nothing", _path);
  return root;
}

}  // namespace engine
