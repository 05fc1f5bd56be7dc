#pragma once

namespace engine {
class SceneManager;
}

namespace Velmo {

/// Registers the builders of every prefab the game instantiates by resource
/// path (popups, and more as they come), and hands the engine's platform
/// service screens the game's look. Call once at start-up, before the hub
/// hands out its assets.
void RegisterPrefabs();

/// Registers the assembly functions of the game's two scenes (Splash and Game).
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Velmo
