#pragma once

#include <cstddef>
#include <memory>

namespace engine::audio {

class AudioClip;

/// Where voices are heard. `AudioSystem` keeps every voice's state (clip,
/// position, volume, pause) and tells the backend what changed; a voice is
/// an index from 0, and the backend keeps at least as many as the last
/// `EnsureVoices` asked for. Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  /// Whether sound reaches a device.
  virtual bool hasDevice() const = 0;
  virtual void EnsureVoices(int count) = 0;
  /// Starts `clip` from its beginning on `voice` (whatever played there stops).
  virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, float volume,
                     bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  /// 0 to 1.
  virtual void SetVolume(int voice, float volume) = 0;
  /// Loop switched on a playing voice; `position` is its place in the clip in seconds.
  virtual void SetLoop(int voice, bool loop, const AudioClip& clip, double position) = 0;
  /// Whether a started, unpaused voice has played to its end. `position` is
  /// the seconds played as the engine counts them.
  virtual bool HasEnded(int voice, const AudioClip& clip, double position) = 0;
  /// Bytes of decoded sound held for playing: clips converted for the device
  /// (kept while the clip lives) and the working blocks of streams.
  virtual size_t heldBytes() const = 0;
  /// Releases the device; later calls do nothing. Safe to call twice.
  virtual void Shutdown() = 0;
};

}  // namespace engine::audio
