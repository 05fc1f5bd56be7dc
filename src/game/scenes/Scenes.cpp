/*
 * Hands the engine the builders it calls later: prefabs through their own registration functions,
 * the two scenes under their enum value and name.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/core/Enum.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SplashScene.h"
#include "game/shell/SceneLoadingPrefabs.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "game/ui/util/ServiceLook.h"

#include <string>

namespace Velmo {

void RegisterPrefabs() {
  RegisterLoadingPrefabs();
  RegisterPrivacyPrefabs();
  RegisterPopupPrefabs();
  RegisterTutorialPrefabs();
  ServiceLook::Apply();
}

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.RegisterScene(static_cast<int>(Enum::Scene::Splash),
                       std::string(Name(Enum::Scene::Splash)), BuildSplashScene);
  // BuildGameScene takes an error pointer, not a scene, so a lambda adapts it; a false result is
  // dropped here, its message having been logged inside.
  scenes.RegisterScene(static_cast<int>(Enum::Scene::Game), std::string(Name(Enum::Scene::Game)),
                       [](const engine::LoadedScene&) { BuildGameScene(); });
}

}  // namespace Velmo
