#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioSource;

/// One playing sound as the engine tracks it.
struct VoiceInfo {
  const AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  /// What the listener hears: source volume x one-shot scale x master volume,
  /// 0 while the source is muted.
  float volume = 0;
  /// Seconds into the clip.
  double position = 0;
  bool loop = false;
  bool oneShot = false;
  bool paused = false;
};

/// Plays the voices of every `AudioSource` through one backend (SDL_mixer, or
/// the null backend without a device). Voices advance with the unscaled frame
/// time at the start of each frame, so a paused game (time scale 0) keeps its
/// music; a non-looping voice ends when it reaches its clip's end. Voices are
/// added as needed and reused. One per engine, added with `audio::Install`; main
/// thread only.
class AudioSystem final : public System {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The installed system, or null.
  static AudioSystem* Current();

  void OnFrameBegin() override;
  void OnShutdown() override;

  /// Moves every playing voice on by `seconds` and ends those that reached
  /// their end (what each frame does with its unscaled time).
  void Advance(double seconds);

  const char* backendName() const { return _backend->name(); }
  bool hasDevice() const { return _backend->hasDevice(); }
  /// Bytes of decoded sound the backend holds for playing, beside the clips'
  /// own (see `AudioClip::heldBytes`).
  size_t heldBytes() const { return _backend->heldBytes(); }

  /// Scales every voice (0 to 1).
  float masterVolume() const { return _masterVolume; }
  void SetMasterVolume(float volume);
  /// Holds every voice where it is (the application went to the background)
  /// without changing any source's own pause.
  bool paused() const { return _paused; }
  void SetPaused(bool paused);

  int activeVoiceCount() const;
  /// Fills `out` (cleared first) with the active voices.
  void GetVoices(std::vector<VoiceInfo>& out) const;

 private:
  friend class AudioSource;

  struct Voice {
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;
    double position = 0;
    float scale = 1;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    bool active = false;
  };

  float VolumeOf(const Voice& v) const;
  int StartVoice(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float scale, bool loop,
                 bool oneShot);
  void FreeVoice(int index);
  int MainVoice(const AudioSource* owner) const;
  void StopAll(const AudioSource* owner);
  void StopMain(const AudioSource* owner);
  void PauseAll(const AudioSource* owner, bool pause);
  void RefreshVolume(const AudioSource* owner);
  void RefreshLoop(const AudioSource* owner);
  bool IsPlaying(const AudioSource* owner) const;
  double MainPosition(const AudioSource* owner) const;

  std::unique_ptr<AudioBackend> _backend;
  std::vector<Voice> _voices;
  float _masterVolume = 1;
  bool _paused = false;
};

}  // namespace engine::audio
