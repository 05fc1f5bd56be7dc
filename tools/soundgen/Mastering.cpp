/*
 * Brings a clip to a target loudness under a peak ceiling and encodes it as Ogg Vorbis. Master
 * runs a feedback loop: it scales and limits the original channels, quantises and encodes them,
 * then decodes the result and measures that, since lossy coding shifts both loudness and peaks.
 * The errors found correct the gain and the limiter's ceiling for the next pass. Samples travel as
 * one buffer per channel up to quantising and as interleaved 16-bit values after it.
 */
#include "Mastering.h"

#include "engine/audio/AudioDecoder.h"

#include <ebur128.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace grimsew::soundgen {

Measurement Measure(const std::vector<int16_t>& interleaved, int channels, int rate) {
  Measurement m;
  if (channels <= 0 || rate <= 0) return m;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  m.seconds = static_cast<double>(frames) / rate;
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits. This is the
  // highest sample value, not a peak between samples.
  for (int16_t s : interleaved) peak = std::max(peak, std::abs(static_cast<int>(s)));
  m.peakDb = peak == 0 ? -std::numeric_limits<double>::infinity() : GainToDb(peak / 32768.0);

  ebur128_state* st = ebur128_init(static_cast<unsigned>(channels),
                                   static_cast<unsigned long>(rate), EBUR128_MODE_I);
  if (!st) return m;
  ebur128_add_frames_short(st, interleaved.data(), frames);
  // Integrated loudness is gated over whole blocks, so a very short clip could yield no reading.
  // Silence pads it to the minimum length, while `seconds` still reports the real one.
  const auto minimum = static_cast<size_t>(std::ceil(MIN_MEASURED_SECONDS * rate));
  if (frames < minimum) {
    const std::vector<int16_t> pad((minimum - frames) * static_cast<size_t>(channels), 0);
    ebur128_add_frames_short(st, pad.data(), minimum - frames);
  }
  // Minus infinity stands for "no loudness"; Master tests for it with isfinite before using the
  // value.
  double lufs = -std::numeric_limits<double>::infinity();
  if (ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS)
    lufs = -std::numeric_limits<double>::infinity();
  m.lufs = lufs;
  ebur128_destroy(&st);
  return m;
}

// Channels must be at least as long as the first, which sets the frame count.
std::vector<int16_t> Quantize(const std::vector<Buffer>& channels) {
  std::vector<int16_t> out;
  if (channels.empty()) return out;
  const size_t frames = channels.front().size();
  out.reserve(frames * channels.size());
  for (size_t i = 0; i < frames; ++i)
    for (const Buffer& c : channels) {
      // Full scale is lopsided: 1.0 scales to 32768, one more than int16 holds, and is clamped to
      // 32767, while -1.0 fits exactly.
      const double v = std::clamp(c[i] * 32768.0, -32768.0, 32767.0);
      out.push_back(static_cast<int16_t>(std::lround(v)));
    }
  return out;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels,
                                     int rate, float quality, uint32_t serial,
                                     const std::string& title) {
  std::vector<uint8_t> out;
  auto writePage = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ENCODER", "grimsew-soundgen");
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  // The three headers must come first and in this order. Flushing them closes their last page, so
  // audio starts on a fresh one, as Vorbis in Ogg requires.
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // Moves whatever is ready from the encoder to the output. The analysis holds samples back until
  // it has a full block, so a call may write nothing, and pageout releases only pages that are
  // full enough.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
      }
    }
  };
  constexpr size_t CHUNK = 4096;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  for (size_t at = 0; at < frames; at += CHUNK) {
    const size_t n = std::min(CHUNK, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] =
            static_cast<float>(
                interleaved[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)]) /
            32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero samples marks the end of the stream. Without it the encoder would keep its last
  // samples back; the flush below then forces out the final, partly filled page.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // Torn down in reverse order of dependence: the block and the analysis state refer to `info`, so
  // it goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<int16_t> DecodeOggVorbis(const std::vector<uint8_t>& bytes, int* channels, int* rate) {
  engine::audio::detail::DecodedAudio decoded = engine::audio::detail::DecodeOggVorbis(bytes);
  // On failure the outputs stay untouched, so the zeros Master passes in remain and Measure
  // returns early.
  if (!decoded.error.empty()) return {};
  if (channels) *channels = decoded.channels;
  if (rate) *rate = decoded.frequency;
  return std::move(decoded.samples);
}

// Returns the deepest gain reduction in dB as a positive number, or 0 when no sample passes the
// ceiling and the buffers are left alone.
double Limit(std::vector<Buffer>& channels, double ceilingDb) {
  if (channels.empty()) return 0;
  const size_t n = channels.front().size();
  const double ceiling = DbToGain(ceilingDb);
  std::vector<double> need(n, 1.0);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    double peak = 0;
    // The loudest channel decides and the same gain goes to all of them, so the stereo balance
    // holds. With a ceiling of 0.5, a peak of 0.8 needs 0.625, about 4.1 dB down.
    for (const Buffer& c : channels) peak = std::max(peak, std::abs(c[i]));
    if (peak > ceiling) {
      need[i] = ceiling / peak;
      any = true;
    }
  }
  if (!any) return 0;
  // The gain falls over the look-ahead before each peak (so the attack is a
  // ramp, not a step) and recovers over the release.
  const size_t ahead = Frames(0.0015);
  const double release = 1 - std::exp(-1.0 / (0.08 * RATE));
  std::vector<double> held(n);
  for (size_t i = 0; i < n; ++i) {
    double g = 1;
    // Takes the lowest need from here to 66 samples ahead. A lone peak at sample 1000 thus holds
    // the gain down from 934 to 1000.
    for (size_t j = i; j < std::min(n, i + ahead + 1); ++j) g = std::min(g, need[j]);
    held[i] = g;
  }
  double g = 1;
  for (size_t i = 0; i < n; ++i) {
    // Drops at once to a lower held gain but climbs back towards 1 with an 80 ms time constant.
    g = std::min(held[i], g + (1 - g) * release);
    held[i] = g;
  }
  // A moving average over the look-ahead never exceeds the need of the
  // sample it lands on, because every gain it averages already saw it.
  double sum = 0;
  std::vector<double> smooth(n);
  for (size_t i = 0; i < n; ++i) {
    sum += held[i];
    if (i > ahead) sum -= held[i - ahead - 1];
    // Near the start fewer gains have been summed: at i = 10 the divisor is 11, not 67. For the
    // peak at 1000, the average starts falling at 934 and arrives at 0.625 on the peak itself.
    const size_t count = std::min(i + 1, ahead + 1);
    smooth[i] = sum / static_cast<double>(count);
  }
  double deepest = 1;
  for (Buffer& c : channels)
    for (size_t i = 0; i < n; ++i) {
      // The running sum gathers rounding error, so the sample's own need has the last word on the
      // ceiling.
      const double g = std::min(smooth[i], need[i]);
      deepest = std::min(deepest, g);
      c[i] *= g;
    }
  return -GainToDb(deepest);
}

// Gives each band's energy in dB relative to the whole mono mix, so the clip's level cancels out.
// Sound in opposite phase between channels cancels in the mix and is not counted.
std::vector<double> OctaveBands(const std::vector<int16_t>& interleaved, int channels) {
  std::vector<double> bands;
  if (channels <= 0) return bands;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  Buffer mix(frames, 0.0);
  double total = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c)
      mix[i] += interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0;
    mix[i] /= channels;
    total += mix[i] * mix[i];
  }
  // Doubles from 31.25 to 16000 Hz, which makes ten bands. Each gets fresh filters, run twice in
  // series for steeper sides.
  for (double centre = 31.25; centre < 17000; centre *= 2) {
    Biquad a = Biquad::BandPass(centre, 1.41), b = Biquad::BandPass(centre, 1.41);
    double energy = 0;
    for (double s : mix) {
      const double y = b.Process(a.Process(s));
      energy += y * y;
    }
    bands.push_back(10 * std::log10(std::max(energy, 1e-20) / std::max(total, 1e-20)));
  }
  return bands;
}

MasterResult Master(const std::vector<Buffer>& channels, double targetLufs, float quality,
                    uint32_t serial, const std::string& title) {
  MasterResult result;
  const int count = static_cast<int>(channels.size());
  const Measurement dry = Measure(Quantize(channels), count, RATE);
  // A clip at -20 LUFS with a target of -16 starts with +4 dB. Silence has no finite loudness and
  // starts with no gain.
  double gainDb = std::isfinite(dry.lufs) ? targetLufs - dry.lufs : 0;
  double ceilingDb = PEAK_AIM_DB;
  constexpr int MAX_PASSES = 12;
  for (int pass = 1; pass <= MAX_PASSES; ++pass) {
    // Each pass starts again from the untouched input, so limiting and coding losses do not pile
    // up.
    std::vector<Buffer> scaled = channels;
    const double gain = DbToGain(gainDb);
    for (Buffer& c : scaled)
      for (double& s : c) s *= gain;
    result.limitDb = Limit(scaled, ceilingDb);
    const std::vector<int16_t> pcm = Quantize(scaled);
    result.ogg = EncodeOggVorbis(pcm, count, RATE, quality, serial, title);
    int decodedChannels = 0, decodedRate = 0;
    const std::vector<int16_t> decoded =
        DecodeOggVorbis(result.ogg, &decodedChannels, &decodedRate);
    result.measured = Measure(decoded, decodedChannels, decodedRate);
    result.gainDb = gainDb;
    result.passes = pass;
    const bool loudnessOk = std::abs(result.measured.lufs - targetLufs) <= LOUDNESS_TOLERANCE_LU;
    const bool peakOk = result.measured.peakDb <= PEAK_CEILING_DB - 0.05;
    if (loudnessOk && peakOk) {
      result.converged = true;
      return result;
    }
    // Lowers the limiter by the overshoot plus 0.1 dB: a decoded peak 0.3 dB above the accepted
    // level takes 0.4 dB off.
    if (!peakOk) ceilingDb -= result.measured.peakDb - (PEAK_CEILING_DB - 0.05) + 0.1;
    // The correction adds to the gain already applied, making up for loudness the limiter took
    // away. A silent clip skips it, fails the loudness test on each pass and comes back without
    // `converged` being set.
    if (std::isfinite(result.measured.lufs)) gainDb += targetLufs - result.measured.lufs;
  }
  // Out of passes: the result holds the last attempt, with the gain that was really used for it.
  return result;
}

}  // namespace grimsew::soundgen
