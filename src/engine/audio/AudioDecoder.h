#pragma once

#include <cstdint>
#include <memory>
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

/// Decodes an Ogg Vorbis file held in memory a block at a time, for a voice
/// that plays it as it is heard. `bytes` must outlive the reader. One thread
/// at a time.
class OggVorbisReader {
 public:
  explicit OggVorbisReader(const std::vector<uint8_t>& bytes);
  ~OggVorbisReader();
  OggVorbisReader(const OggVorbisReader&) = delete;
  OggVorbisReader& operator=(const OggVorbisReader&) = delete;

  /// Why the stream cannot be read (it did not open, or `Read` or `Rewind`
  /// failed); empty while it can.
  const std::string& error() const { return _error; }
  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  /// Frames in the whole stream as its last page tells, -1 when unknown.
  int64_t frames() const;
  /// Decodes the next samples (interleaved, whole frames, at most `capacity`
  /// samples, room for a frame at least) into `out`. Returns the samples
  /// written, 0 at the end of the stream, -1 with `error()` set when the data
  /// is corrupt or changes format. A gap in the data is skipped.
  long Read(int16_t* out, size_t capacity);
  /// Back to the first sample, so the next `Read` goes on from there with no
  /// seam; false with `error()` set when the stream cannot seek.
  bool Rewind();

 private:
  struct Stream;
  std::unique_ptr<Stream> _stream;
  std::string _error;
  int _channels = 0;
  int _frequency = 0;
};

}  // namespace engine::audio::detail
