#pragma once

namespace engine {
class SceneManager;
}

namespace Velmo {

/// Registers the assembly functions of the game's two scenes (Splash and Game).
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Velmo
