#pragma once

#include "Dsp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grimsew::soundgen {

/// Clips shorter than one gating block of EBU R 128 (400 ms) are measured as
/// heard in the block that holds them: padded with silence to its length.
inline constexpr double MIN_MEASURED_SECONDS = 0.4;
/// The ceiling every decoded clip stays under, and the margin the mastering
/// leaves below it for the decoder's rounding.
inline constexpr double PEAK_CEILING_DB = -1.0;
inline constexpr double PEAK_AIM_DB = -1.2;
/// How close to its loudness target a mastered clip lands.
inline constexpr double LOUDNESS_TOLERANCE_LU = 0.3;

/// What a measurement of interleaved 16-bit samples found.
struct Measurement {
  double lufs = 0;    // integrated loudness, LUFS
  double peakDb = 0;  // highest sample, dBFS
  double seconds = 0;
};

Measurement Measure(const std::vector<int16_t>& interleaved, int channels, int rate);

/// Rounds to 16 bits (what the decoder gives back), clamped.
std::vector<int16_t> Quantize(const std::vector<Buffer>& channels);

/// Ogg Vorbis (VBR at `quality`, -0.1..1) of interleaved 16-bit samples.
/// The stream's serial number is fixed, so the same samples always give the
/// same bytes.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels,
                                     int rate, float quality, uint32_t serial,
                                     const std::string& title);

/// Level of each octave band (31.5 Hz to 16 kHz centres) relative to the
/// whole clip, in dB, of the channels' mix.
std::vector<double> OctaveBands(const std::vector<int16_t>& interleaved, int channels);

/// Decodes with the engine's own decoder; empty on failure.
std::vector<int16_t> DecodeOggVorbis(const std::vector<uint8_t>& bytes, int* channels, int* rate);

/// Holds every sample under `ceilingDb` with a look-ahead gain rider (short
/// attack, smooth release), so loud transients are tamed without clipping.
/// Returns the deepest gain reduction it applied, in dB (0: none).
double Limit(std::vector<Buffer>& channels, double ceilingDb);

struct MasterResult {
  std::vector<uint8_t> ogg;
  Measurement measured;  // of the decoded stream
  double gainDb = 0;
  double limitDb = 0;  // deepest gain reduction of the limiter
  int passes = 0;
  bool converged = false;
};

/// Scales (and, where needed, limits) the clip until its decoded Ogg Vorbis
/// sits within LOUDNESS_TOLERANCE_LU of `targetLufs` with its peak at most
/// PEAK_CEILING_DB. Deterministic: the same input gives the same bytes.
MasterResult Master(const std::vector<Buffer>& channels, double targetLufs, float quality,
                    uint32_t serial, const std::string& title);

}  // namespace grimsew::soundgen
