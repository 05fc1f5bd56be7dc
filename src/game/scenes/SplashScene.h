#pragma once

namespace engine {
struct LoadedScene;
}

namespace Velmo {

/// Assembles the splash scene: its event system, the canvas with the
/// background, the logo with the maker's mark, the version text, and the
/// splash screen that runs the start-up.
void BuildSplashScene(const engine::LoadedScene& scene);

}  // namespace Velmo
