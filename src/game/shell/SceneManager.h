#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "game/core/Enum.h"
#include "game/core/Seams.h"
#include "game/shell/SceneLoading.h"

#include <string_view>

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
class SceneManager : public engine::Behaviour, public IScreenNotices {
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

  /// For the managers below the shell: whether the screen is free for a
  /// notice (no popup open or animating, no loading screen, no scene change,
  /// no tutorial overlay or box), and the notice itself in the hub's
  /// information popup.
  bool IsQuietMoment() const override;
  bool CanShowNotice() const override;
  bool LoadingScreenIsUp() const override;
  void ShowNotice(std::string_view phraseKey) override;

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
