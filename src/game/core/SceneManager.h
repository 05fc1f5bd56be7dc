#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "game/core/Enum.h"
#include "game/core/SceneLoading.h"

namespace engine {
struct LoadedScene;
}

namespace Velmo {

struct SceneData;

/// The game's own scene switching with the loading screen (distinct from
/// the engine's scene manager; one of the hub's managers, `Manager::Scene`).
///
/// A change pauses the main music, shows the loading screen when the next
/// scene's entry asks for it, releases the assets of the scene being left,
/// loads those listed for the next one, then loads the next scene in the
/// background with its activation held until the engine has read it, feeding
/// the real progress to the loading bar. Main thread only.
class SceneManager : public engine::Behaviour {
 public:
  /// Keeps the loading overlay for later scene switches.
  void LoadAsset(engine::Ref<SceneLoading> sceneLoading) { _sceneLoading = sceneLoading; }
  engine::Ref<SceneLoading> sceneLoading() const { return _sceneLoading; }

  /// Starts the change to `nextScene` and returns at once. A change to the
  /// scene that is already active, to a scene the game data has no entry
  /// for or the engine does not know, or while another change runs, is
  /// refused with a warning and changes nothing.
  void ChangeScene(Enum::Scene nextScene);
  /// Whether a change is under way.
  bool isChanging() const { return _routine.IsRunning(); }

  /// The active scene; follows every scene the engine finishes loading.
  Enum::Scene CurrentScene = Enum::Scene::Splash;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task ChangeSceneRoutine(Enum::Scene nextScene, const SceneData* currentData,
                                  SceneData nextData);
  void OnSceneLoaded(const engine::LoadedScene& scene);

  engine::Ref<SceneLoading> _sceneLoading;
  engine::TaskHandle _routine;
  engine::ListenerId _sceneLoadedListener = 0;
  bool _listening = false;
};

}  // namespace Velmo
