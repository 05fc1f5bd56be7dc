#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

/// Decoded sound: interleaved signed 16-bit samples at the clip's own rate and
/// channel count. Immutable once made; share it with `std::shared_ptr` (a
/// playing voice keeps its clip alive). Any thread may read it.
class AudioClip {
 public:
  /// Wraps samples (interleaved, `channels` per frame). A clip with no
  /// channels or rate is refused (null).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                           int channels, int frequency);

  const std::string& name() const { return _name; }
  /// Seconds.
  float length() const { return _frames / static_cast<float>(_frequency); }
  int channels() const { return _channels; }
  /// Frames per second.
  int frequency() const { return _frequency; }
  /// Frames (one sample per channel each).
  int64_t samples() const { return _frames; }
  const std::vector<int16_t>& data() const { return _data; }
  /// Unique for the life of the process, so backends can key caches by it.
  uint64_t id() const { return _id; }

 private:
  AudioClip() = default;

  std::string _name;
  std::vector<int16_t> _data;
  int64_t _frames = 0;
  int _channels = 0;
  int _frequency = 0;
  uint64_t _id = 0;
};

/// Decodes a WAV or Ogg Vorbis file (recognised by its content, not its
/// name). Returns null, with a warning naming the file, when it is missing,
/// unreadable or not a sound this engine decodes. The clip is named after
/// the file without folder and extension. Main thread or a loader thread.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& filePath);

}  // namespace engine::audio
