#pragma once

#include "Dsp.h"

#include <string_view>
#include <vector>

namespace grimsew::soundgen {

/// One clip the game ships: the sound identifier it is named after, its
/// format, the length it must stay within, its loudness and how it is made.
struct ClipRecipe {
  std::string_view name;
  int channels;
  double maxSeconds;
  double targetLufs;
  /// Vorbis VBR quality (-0.1..1).
  float quality;
  std::vector<Buffer> (*make)();
};

/// Every clip: the sound identifiers' in their order, then the tension
/// layer the game streams under the music.
const std::vector<ClipRecipe>& ClipTable();
/// The clip named so, or null.
const ClipRecipe* FindClip(std::string_view name);

/// The music's loop, in seconds: 32 bars of 3/4 at 60 beats a minute.
inline constexpr double MUSIC_SECONDS = 96.0;
/// The tension layer's loop: a third of the music's, 32 beats at 60 a minute.
inline constexpr double TENSION_SECONDS = 32.0;

}  // namespace grimsew::soundgen
