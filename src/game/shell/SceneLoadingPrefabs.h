#pragma once

namespace Velmo {

/// Registers the builders of the hub's overlays with the resources:
/// "Loading/SceneLoading" (the loading screen with its bar),
/// "Loading/FrontLoading" (the full-screen busy overlay) and
/// "Loading/BackLoading" (the small busy mark in a corner). All three start
/// hidden. Registering again replaces the builders.
void RegisterLoadingPrefabs();

}  // namespace Velmo
