/*
 * Keeps build functions by index and replaces the active scene with what one of them builds.
 * Outside a frame LoadScene swaps at once; otherwise the request becomes the single pending
 * operation, which Update carries forward one step per call until Activate does the swap. A newer
 * request displaces a pending one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cassert>

namespace engine {
namespace {
// Frames a background load spends preparing before it reports 0.9.
constexpr int PREPARE_FRAMES = 2;
}  // namespace

SceneManager::SceneManager(World& world) : _world(world) {
  _active.handle = world.activeScene();
}

SceneManager& SceneManager::Current() {
  return Engine::Current().scenes();
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
  for (auto& e : _entries)
    if (e.buildIndex == buildIndex) {
      e.name = std::move(name);
      e.build = std::move(build);
      return;
    }
  _entries.push_back({buildIndex, std::move(name), std::move(build)});
}

bool SceneManager::HasScene(int buildIndex) const {
  return Find(buildIndex) != nullptr;
}

const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
  for (const auto& e : _entries)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
  const Entry* entry = Find(buildIndex);
  if (!entry) {
    Log::Error("Scene with build index {} cannot be loaded: it is not registered", buildIndex);
    return;
  }
  if (!_inFrame) {
    Activate(*entry);
    return;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->_buildIndex = buildIndex;
  // Counts as prepared already, so Update skips the progress steps.
  op->_preparedFrames = PREPARE_FRAMES;
  _pending = std::move(op);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!Find(buildIndex)) {
    Log::Error("Scene with build index {} cannot be loaded: it is not registered", buildIndex);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->_buildIndex = buildIndex;
  _pending = op;
  return op;
}

void SceneManager::Update() {
  if (!_pending) return;
  auto op = _pending;
  if (op->_preparedFrames < PREPARE_FRAMES) {
    ++op->_preparedFrames;
    // With two preparing frames the progress reads 0.45, then 0.9; a later call activates.
    op->_progress = 0.9f * static_cast<float>(op->_preparedFrames) / PREPARE_FRAMES;
    return;
  }
  op->_progress = 0.9f;
  if (!op->_allow) return;
  // Cleared first, so a load requested by the builder or a listener stays pending for a later
  // Update.
  _pending.reset();
  if (const Entry* entry = Find(op->_buildIndex)) Activate(*entry);
  op->_progress = 1.0f;
  op->_done = true;
  op->completed.Invoke();
}

// Takes the entry by value, since the builder may call RegisterScene, which can move or overwrite
// the stored one.
void SceneManager::Activate(Entry entry) {
  const int oldHandle = _active.handle;
  _world.DestroyScene(oldHandle);
  LoadedScene scene;
  scene.buildIndex = entry.buildIndex;
  scene.name = entry.name;
  scene.handle = _nextHandle++;
  _active = scene;
  // Made active before the build, so that objects the builder creates join the new scene.
  _world.SetActiveScene(scene.handle);
  _world.BeginBuild();
  if (entry.build) entry.build(scene);
  _world.EndBuild();
  Log::Debug("Scene '{}' ({}) loaded", scene.name, scene.buildIndex);
  sceneLoaded.Invoke(scene);
}

}  // namespace engine
