#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine::audio {

class AudioClip;

/// Plays clips on its object: one main voice (`Play`, restarted by each call)
/// and any number of overlapping one-shots (`PlayOneShot`), each playing to
/// its end on its own. Volume, mute and loop changes reach the voices that
/// are playing. Disabling the source, deactivating its object or destroying
/// it stops all its voices. Needs an installed `AudioSystem`; without one,
/// nothing plays (a warning says so once). Main thread only.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return _clip; }
  /// A different clip stops the main voice (one-shots play on).
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// 0 to 1; values outside are clamped, NaN counts as 0.
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool loop() const { return _loop; }
  /// Applies to the main voice, also while it plays.
  void SetLoop(bool loop);
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  /// Start the clip each time the source becomes enabled and active. Off by default.
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool value) { _playOnAwake = value; }

  /// Starts the clip from its beginning on the main voice (stopping what
  /// played there). Without a clip nothing happens; on a disabled source or
  /// inactive object nothing plays and a warning says so.
  void Play();
  /// Plays `clip` once more over whatever plays, at `volumeScale` (0 to 1)
  /// times the source's volume. A null clip logs a warning.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  /// Stops every voice of this source, one-shots included.
  void Stop();
  /// Holds every voice of this source where it is.
  void Pause();
  void UnPause();
  /// The main voice or a one-shot is playing (and not paused).
  bool isPlaying() const;
  /// Seconds into the clip of the main voice; 0 when it does not play.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what) const;

  std::shared_ptr<AudioClip> _clip;
  float _volume = 1;
  bool _loop = false;
  bool _mute = false;
  bool _playOnAwake = false;
};

}  // namespace engine::audio
