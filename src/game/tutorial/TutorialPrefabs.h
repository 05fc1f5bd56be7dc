#pragma once

namespace Velmo {

/// Registers the builders of the tutorial overlay kit's prefabs with the
/// resources: "Tutorial/TutorialCanvas" (the overlay canvas the kit lives
/// on), "Tutorial/TutorialBox", "Tutorial/TutorialArrow" and
/// "Tutorial/TutorialOverlay". Call once at start-up, before the tutorial is
/// initialized; registering again replaces the builders.
void RegisterTutorialPrefabs();

}  // namespace Velmo
