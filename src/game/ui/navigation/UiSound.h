#pragma once

#include "game/core/Enum.h"

#include <functional>

namespace Velmo {

/// How interface components play their click and close sounds: as one-shots
/// of the game's audio manager (the hub's `Audio`), or through a player
/// installed in its place (tests, tools).
struct UiSound {
  using Player = std::function<void(Enum::Sound)>;

  /// Plays `sound` once on the one-shot channel. Without an installed player
  /// or an audio manager it is only written to the debug log.
  static void PlayOneShot(Enum::Sound sound);
  /// Installs a player in place of the audio manager (empty: the audio
  /// manager again).
  static void SetPlayer(Player player);
};

}  // namespace Velmo
