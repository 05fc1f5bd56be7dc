#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// A template for an object tree: the game registers a builder function
/// under a resource path ("Popup/PopupInfo") with `Resources::RegisterPrefab`
/// and gets it back with `Resources::Load<Prefab>` or the asset loader.
/// The builder creates the objects, adds their components and wires their
/// references; it is only ever called on the main thread.
class Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;

  Prefab(std::string path, Builder builder)
      : _path(std::move(path)), _builder(std::move(builder)) {}

  const std::string& path() const { return _path; }

  /// Builds a new copy under `parent` (or as a root) inside a build scope:
  /// Awake and OnEnable run for the new objects only after the builder has
  /// returned, so they see the references it wired. Null, with a warning,
  /// when the builder makes nothing. Main thread only.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string _path;
  Builder _builder;
};

}  // namespace engine
