#pragma once

#include "game/core/Enum.h"

#include <functional>

namespace Velmo {

/// How interface components play their click and close sounds. Until the
/// audio manager plays one-shots itself, the player is a function set at
/// start-up; without one the request is only written to the debug log.
struct UiSound {
  using Player = std::function<void(Enum::Sound)>;

  /// Plays `sound` once on the one-shot channel through the installed player.
  static void PlayOneShot(Enum::Sound sound);
  /// Installs the player (an empty one goes back to logging only).
  static void SetPlayer(Player player);
};

}  // namespace Velmo
