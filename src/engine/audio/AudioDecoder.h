#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio::detail {

/// A decoded sound or the reason it could not be decoded.
struct DecodedAudio {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int frequency = 0;
  std::string error;  // empty on success
};

/// Longest sound accepted, so a corrupt header cannot ask for gigabytes.
inline constexpr double MAX_CLIP_SECONDS = 30 * 60;

/// RIFF WAVE in any format SDL reads (PCM, float, ADPCM, ...).
DecodedAudio DecodeWav(const std::vector<uint8_t>& bytes);
/// Ogg Vorbis.
DecodedAudio DecodeOggVorbis(const std::vector<uint8_t>& bytes);

/// What an Ogg Vorbis file holds, read from its headers and last page
/// without decoding its audio.
struct ProbedAudio {
  int channels = 0;
  int frequency = 0;
  int64_t frames = 0;
  std::string error;  // empty on success
};
/// Refuses what `DecodeOggVorbis` refuses that can be seen without decoding:
/// no valid stream, no channels or rate, chained streams with different
/// formats, an unknown or too long length.
ProbedAudio ProbeOggVorbis(const std::vector<uint8_t>& bytes);

}  // namespace engine::audio::detail
