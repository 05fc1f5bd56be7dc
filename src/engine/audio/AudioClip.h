#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

/// A sound, in one of two forms. A decoded clip holds interleaved signed
/// 16-bit samples at its own rate and channel count, ready for any number of
/// voices at once. A streamed clip holds its Ogg Vorbis file as it was stored
/// and is decoded while it plays (a minute of music is tens of megabytes of
/// samples, a megabyte of file); `data()` is empty for it, while its length,
/// rate and channel count are known from the start. Immutable once made;
/// share it with `std::shared_ptr` (a playing voice keeps its clip alive).
/// Any thread may read it.
class AudioClip {
 public:
  /// Sounds at least this long are streamed when loaded from Ogg Vorbis:
  /// music and ambience. Effects are shorter and stay decoded, so they start
  /// at once and overlap freely.
  static constexpr double STREAM_MIN_SECONDS = 15.0;

  /// Wraps samples (interleaved, `channels` per frame). A clip with no
  /// channels or rate is refused (null).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                           int channels, int frequency);
  /// Wraps an Ogg Vorbis file that was checked to hold `frames` frames of
  /// `channels` channels at `frequency`. Refused (null) like `Create`, and
  /// when `frames` is negative.
  static std::shared_ptr<AudioClip> CreateStreamed(std::string name, std::vector<uint8_t> oggFile,
                                                   int channels, int frequency, int64_t frames);

  const std::string& name() const { return _name; }
  /// Seconds.
  float length() const { return _frames / static_cast<float>(_frequency); }
  int channels() const { return _channels; }
  /// Frames per second.
  int frequency() const { return _frequency; }
  /// Frames (one sample per channel each).
  int64_t samples() const { return _frames; }
  /// The samples of a decoded clip; empty for a streamed one.
  const std::vector<int16_t>& data() const { return _data; }
  bool streamed() const { return _streamed; }
  /// The Ogg Vorbis file of a streamed clip; empty for a decoded one.
  const std::vector<uint8_t>& encoded() const { return _encoded; }
  /// Every sample, interleaved: a copy of `data()`, or the whole stream
  /// decoded now (empty when it cannot be decoded). For tools, checks and a
  /// backend that cannot stream; playback streams.
  std::vector<int16_t> DecodeAll() const;
  /// Bytes this clip holds in memory for its sound.
  size_t heldBytes() const { return _data.size() * sizeof(int16_t) + _encoded.size(); }
  /// Unique for the life of the process, so backends can key caches by it.
  uint64_t id() const { return _id; }

 private:
  AudioClip() = default;

  std::string _name;
  std::vector<int16_t> _data;
  std::vector<uint8_t> _encoded;
  bool _streamed = false;
  int64_t _frames = 0;
  int _channels = 0;
  int _frequency = 0;
  uint64_t _id = 0;
};

/// Loads a WAV or Ogg Vorbis file (recognised by its content, not its name):
/// WAV and short Ogg Vorbis decoded, Ogg Vorbis of `STREAM_MIN_SECONDS` or
/// more as a streamed clip, whose headers and length are checked now and
/// whose audio is decoded as it plays. Returns null, with a warning naming
/// the file, when it is missing, unreadable or not a sound this engine
/// decodes. The clip is named after the file without folder and extension.
/// Main thread or a loader thread.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& filePath);

}  // namespace engine::audio
