#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/core/Enum.h"
#include "game/scenes/GameScene.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/popup/PopupPrefabs.h"

#include <string>

namespace Velmo {

void RegisterPrefabs() {
  RegisterPopupPrefabs();
  RegisterTutorialPrefabs();
}

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.RegisterScene(static_cast<int>(Enum::Scene::Splash),
                       std::string(Name(Enum::Scene::Splash)), [](const engine::Scene&) {});
  scenes.RegisterScene(static_cast<int>(Enum::Scene::Game), std::string(Name(Enum::Scene::Game)),
                       [](const engine::Scene&) { BuildGameScene(); });
}

}  // namespace Velmo
