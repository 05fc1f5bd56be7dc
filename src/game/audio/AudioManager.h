#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/Enum.h"
#include "game/core/Seams.h"

#include <map>
#include <memory>

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace Velmo {

/// The game's single sound player: three channels (overlapping one-shot
/// effects, single effects, looping music) on a child object "Audio
/// Controller", one clip per `Enum::Sound` loaded at start-up, volumes from
/// the device record, silence during advertisements and the music's fade
/// when a run is lost. Which channel a sound plays on is the game data's
/// audio table. One of the hub's managers (`Manager::Audio`); main thread
/// only (advertisement callbacks reach it through the worker queue).
///
/// A sound whose clip did not load plays nothing: the play calls leave the
/// channels as they are and only say so at debug level.
class AudioManager : public engine::Behaviour, public IAudioLevels {
 public:
  /// The name of the child object that carries the channels.
  static constexpr const char* CONTROLLER_NAME = "Audio Controller";

  /// Loads the clip "Audio/<name>" of every sound, in value order, replacing
  /// what an earlier call loaded, and the tension layer. A missing clip
  /// leaves an empty entry (the resources warn once, naming its path).
  void LoadAsset();
  /// The same through the engine's asset loader, every clip at once; the
  /// table is replaced when all have ended. Nothing starts it: start-up
  /// loads synchronously.
  engine::Task LoadAssetAsync();
  /// LoadAsset (or LoadAssetAsync) has filled the clip table.
  bool loaded() const { return _loaded; }

  /// Restarts the sound's channel from the beginning with the sound's clip,
  /// cutting what played there.
  void PlayClip(Enum::Sound sound);
  /// The channel the audio table gives the sound, with the sound's clip made
  /// its clip (a different clip stops the channel's main voice); null, with
  /// a warning, for a sound the table does not list.
  engine::audio::AudioSource* GetAudioSource(Enum::Sound sound);
  /// The loaded clip; null when it failed to load or nothing was loaded.
  std::shared_ptr<engine::audio::AudioClip> GetClip(Enum::Sound sound) const;
  /// Plays the clip once on the one-shot channel, over whatever plays there.
  void PlayOneShot(Enum::Sound sound);
  /// Sets the one-shot channel's volume to `newVol` (it stays so), then plays
  /// as above.
  void PlayOneShot(Enum::Sound sound, float newVol);
  /// Plays the clip once on the one-shot channel at `share` (0 to 1) of the
  /// channel's volume, which stays as it is for every other sound.
  void PlayOneShotQuieter(Enum::Sound sound, float share);
  /// Stops everything on the one-shot channel, then plays the clip once.
  void PlayOneShotInterrupt(Enum::Sound sound);

  /// One channel's volume (0 to 1). Setting the music's ends a running fade.
  void SetVolume(Enum::AudioSource audioType, float volume);
  /// Music from the device record's `BGM`, both effects channels from its
  /// `SFX`; ends a running fade. Without a device record nothing changes
  /// (with a warning).
  void SyncVolume() override;
  /// Every channel to volume 0; what plays keeps playing, silently, and so
  /// does whatever starts meanwhile. Ends a running fade, which would
  /// otherwise raise the music again.
  void Mute();
  /// Fades the music from its current volume to 0 over `duration` seconds
  /// of game time (so not while the game is paused); at once when
  /// `duration` <= 0. A second call replaces a running fade. The music stays
  /// at 0 until a volume is set again.
  void StartMutingBGM(float duration);

  /// The channel itself; null before creation.
  engine::audio::AudioSource* GetChannel(Enum::AudioSource audioType) const;

  /// The resource of the tension layer: a loop that lies under the music
  /// and is heard as far as the game's tension asks (see `SetTension`).
  static constexpr const char* TENSION_CLIP = "Audio/TensionBGM";
  /// The name of the child object that plays it.
  static constexpr const char* TENSION_NAME = "Tension Layer";
  /// How much of the tension layer is heard, 0 to 1, as a share of the
  /// music's volume: it follows the music's volume, fade and mute by
  /// itself. It plays, streamed from its file, only while above 0.
  void SetTension(float level);
  float GetTension() const { return _tension; }
  /// The layer's own channel; null before creation.
  engine::audio::AudioSource* GetTensionChannel() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Task MutingBGM(float duration);
  void StopFade();

  engine::Ref<engine::GameObject> _audioController;
  std::map<Enum::AudioSource, engine::Ref<engine::audio::AudioSource>> _audioSourceDictionary;
  std::map<Enum::Sound, std::shared_ptr<engine::audio::AudioClip>> _soundDictionary;
  engine::TaskHandle _fade;
  bool _loaded = false;
  engine::Ref<engine::audio::AudioSource> _tensionChannel;
  std::shared_ptr<engine::audio::AudioClip> _tensionClip;
  float _tension = 0;
};

}  // namespace Velmo
