#pragma once

#include <string>

namespace engine {
class SceneManager;
}

namespace Velmo {

/// Builds the game scene into the scene being loaded: cameras, the four
/// screens, the managers and the doll roster, wired together. The content
/// files are read first; when one does not read, nothing is built, the
/// message (naming file, field and value) is logged and returned in
/// `error`, and the result is false.
bool BuildGameScene(std::string* error = nullptr);

/// Start-up until the splash and loading screens exist: creates the service
/// hub and the data singletons, hands the hub's assets to its managers and
/// loads the user and device records. Safe to call more than once.
void StartUpServices();

/// Switches to the game scene (it is built by the scene registered for it).
/// The one call the splash's start-up sequence makes at its end.
void EnterGameScene(engine::SceneManager& scenes);

}  // namespace Velmo
