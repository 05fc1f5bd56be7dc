#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

/// A loaded (or loading) scene.
struct LoadedScene {
  int buildIndex = -1;
  std::string name;
  /// World scene handle that the scene's objects carry.
  int handle = 0;
  bool IsValid() const { return buildIndex >= 0; }
};

/// A scene load in progress. `progress` climbs from 0 to 0.9 while the
/// scene is prepared and stays there while `allowSceneActivation` is false;
/// once activation is allowed the old scene is replaced, progress becomes 1
/// and `isDone` turns true.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool allowSceneActivation() const { return _allow; }
  void SetAllowSceneActivation(bool allow) { _allow = allow; }
  int buildIndex() const { return _buildIndex; }
  /// Raised once, when the scene has been activated.
  Event<> completed;

 private:
  friend class SceneManager;
  float _progress = 0;
  bool _done = false;
  bool _allow = true;
  int _buildIndex = -1;
  int _preparedFrames = 0;
};

/// The engine's scenes: each has a build index and an assembly function that
/// creates its objects. Distinct from the game's own scene switching. Only
/// one scene is loaded at a time, plus the persistent set of objects marked
/// to survive scene changes. Main thread only.
class SceneManager {
 public:
  using Builder = std::function<void(const LoadedScene&)>;

  explicit SceneManager(World& world);

  static SceneManager& Current();

  /// Registers a scene's assembly function. Replaces an earlier one with the
  /// same build index.
  void RegisterScene(int buildIndex, std::string name, Builder build);
  bool HasScene(int buildIndex) const;

  /// Replaces the active scene. Outside the frame loop it happens at once;
  /// inside, at the frame's scene activation point. An unknown index is an
  /// error and changes nothing.
  void LoadScene(int buildIndex);
  /// Starts loading in the background; null (and an error) for an unknown
  /// index. A second load requested while one is pending replaces it.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  const LoadedScene& GetActiveScene() const { return _active; }
  bool isLoading() const { return static_cast<bool>(_pending); }

  /// Raised with the new scene after its objects have been awakened.
  Event<const LoadedScene&> sceneLoaded;

  /// The frame's scene activation point (driven by the engine).
  void Update();
  /// Whether the engine is inside a frame (set by the engine).
  void SetInFrame(bool inFrame) { _inFrame = inFrame; }

 private:
  struct Entry {
    int buildIndex;
    std::string name;
    Builder build;
  };
  const Entry* Find(int buildIndex) const;
  void Activate(Entry entry);

  World& _world;
  std::vector<Entry> _entries;
  LoadedScene _active;
  std::shared_ptr<AsyncOperation> _pending;
  int _nextHandle = 1;
  bool _inFrame = false;
};

}  // namespace engine
