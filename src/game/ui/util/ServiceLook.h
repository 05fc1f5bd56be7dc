#pragma once

namespace Velmo {

/// The engine's own screens for the platform services (the house
/// advertisement, the achievements and leaderboard lists, the rating dialog)
/// drawn in the game's look: its cloth, thread, fonts and palette.
struct ServiceLook {
  /// Hands the look to the engine; the screens opened afterwards use it.
  static void Apply();
};

}  // namespace Velmo
