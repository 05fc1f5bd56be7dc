/*
 * Plays the game's sounds on three channels (one-shots, effects, music) and a looping tension
 * layer beside them. Awake creates the sources silent, the loaders fill the clip table, and
 * SyncVolume applies the stored volumes. A play request looks its clip up first and leaves the
 * channels alone when there is none. The music channel's volume is shared: SetVolume and the fade
 * write it, and Update reads it each frame to scale the tension layer.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "game/core/EnumTables.h"
#include "game/core/Helper.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace Velmo {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

// Awake and Mute both walk this list, so a channel missing here gets no source and is not muted.
constexpr std::array CHANNELS{Enum::AudioSource::OneShot, Enum::AudioSource::SFX,
                              Enum::AudioSource::BGM};

std::string ClipPath(Enum::Sound sound) {
  return fmt::format("Audio/{0}", Enum::Name(sound));
}

}  // namespace

void AudioManager::Awake() {
  engine::GameObject* controller = engine::GameObject::Create(CONTROLLER_NAME, transform());
  _audioController = controller;
  // Silent until the stored volumes arrive (the login's volume sync), and
  // nothing starts by itself: every sound is asked for by the game.
  for (Enum::AudioSource channel : CHANNELS) {
    AudioSource* source = controller->AddComponent<AudioSource>();
    source->SetVolume(0);
    source->SetPlayOnAwake(false);
    _audioSourceDictionary[channel] = source;
  }
  _audioSourceDictionary[Enum::AudioSource::BGM]->SetLoop(true);
  // The tension layer keeps to an object of its own, beside the three
  // channels every sound is named by.
  engine::GameObject* tension = engine::GameObject::Create(TENSION_NAME, transform());
  AudioSource* layer = tension->AddComponent<AudioSource>();
  layer->SetVolume(0);
  layer->SetPlayOnAwake(false);
  layer->SetLoop(true);
  _tensionChannel = layer;
}

// Sets the loaded flag last, once both the clip table and the tension clip are assigned.
void AudioManager::LoadAsset() {
  _soundDictionary = Helper::BuildDictionaryTypesFromEnum<Enum::Sound, AudioClip>(ClipPath);
  // Long enough to be streamed from its file rather than held decoded.
  _tensionClip = engine::Resources::Load<AudioClip>(TENSION_CLIP);
  _loaded = true;
}

engine::Task AudioManager::LoadAssetAsync() {
  const engine::Ref<AudioManager> self(this);
  // The table is filled outside the manager, which may be destroyed during the wait; the old table
  // stays in use until the move below.
  auto clips = std::make_shared<EnumTables::Dictionary<Enum::Sound, AudioClip>>();
  co_await Helper::BuildDictionaryTypesFromEnumAsync<Enum::Sound, AudioClip>(ClipPath, clips);
  if (!self) co_return;
  _soundDictionary = std::move(*clips);
  _tensionClip = engine::Resources::Load<AudioClip>(TENSION_CLIP);
  _loaded = true;
}

// Null both for a sound without an entry and for an entry without a clip.
std::shared_ptr<AudioClip> AudioManager::GetClip(Enum::Sound sound) const {
  const auto it = _soundDictionary.find(sound);
  return it == _soundDictionary.end() ? nullptr : it->second;
}

AudioSource* AudioManager::GetChannel(Enum::AudioSource audioType) const {
  const auto it = _audioSourceDictionary.find(audioType);
  return it == _audioSourceDictionary.end() ? nullptr : it->second.get();
}

// Also puts the sound's clip on the channel the game data assigns to it, replacing the one there,
// even with null.
AudioSource* AudioManager::GetAudioSource(Enum::Sound sound) {
  DataStatic* data = DataStatic::GetInstance();
  if (!data) return nullptr;
  const auto channel = data->GameDataSO().GetAudioType(sound);
  if (!channel) return nullptr;
  AudioSource* source = GetChannel(*channel);
  if (source) source->SetClip(GetClip(sound));
  return source;
}

void AudioManager::PlayClip(Enum::Sound sound) {
  // Checked before GetAudioSource, which would otherwise clear the channel's clip.
  if (!GetClip(sound)) {
    engine::Log::Debug("[AudioManager] {} has no clip; nothing plays", Enum::Name(sound));
    return;
  }
  if (AudioSource* source = GetAudioSource(sound)) source->Play();
}

// Uses the OneShot channel whatever channel the game data names for the sound.
void AudioManager::PlayOneShot(Enum::Sound sound) {
  const std::shared_ptr<AudioClip> clip = GetClip(sound);
  if (!clip) {
    engine::Log::Debug("[AudioManager] {} has no clip; nothing plays", Enum::Name(sound));
    return;
  }
  if (AudioSource* source = GetChannel(Enum::AudioSource::OneShot)) source->PlayOneShot(clip);
}

// The new volume is the channel's own: it stays for later one-shots until the next SetVolume, and
// is set even when the sound has no clip.
void AudioManager::PlayOneShot(Enum::Sound sound, float newVol) {
  SetVolume(Enum::AudioSource::OneShot, newVol);
  PlayOneShot(sound);
}

// The share goes with this one play and the channel's volume is not written; a share of 1.5 counts
// as 1.
void AudioManager::PlayOneShotQuieter(Enum::Sound sound, float share) {
  const std::shared_ptr<AudioClip> clip = GetClip(sound);
  if (!clip) {
    engine::Log::Debug("[AudioManager] {} has no clip; nothing plays", Enum::Name(sound));
    return;
  }
  if (AudioSource* source = GetChannel(Enum::AudioSource::OneShot))
    source->PlayOneShot(clip, std::clamp(share, 0.0f, 1.0f));
}

void AudioManager::PlayOneShotInterrupt(Enum::Sound sound) {
  // Tested before the stop, so a sound without a clip does not cut off what is playing.
  if (!GetClip(sound)) {
    engine::Log::Debug("[AudioManager] {} has no clip; nothing plays", Enum::Name(sound));
    return;
  }
  if (AudioSource* source = GetChannel(Enum::AudioSource::OneShot)) source->Stop();
  PlayOneShot(sound);
}

void AudioManager::SetVolume(Enum::AudioSource audioType, float volume) {
  // A running fade would overwrite the new volume on its next frame.
  if (audioType == Enum::AudioSource::BGM) StopFade();
  if (AudioSource* source = GetChannel(audioType)) source->SetVolume(volume);
}

void AudioManager::SyncVolume() {
  DataSelf* self = DataSelf::GetInstance();
  if (!self || !self->Device) {
    engine::Log::Warning("[AudioManager] No device record; the volumes are left as they are");
    return;
  }
  SetVolume(Enum::AudioSource::BGM, self->Device->BGM);
  SetVolume(Enum::AudioSource::SFX, self->Device->SFX);
  // One-shots share the stored effects volume.
  SetVolume(Enum::AudioSource::OneShot, self->Device->SFX);
}

// The tension layer is not listed but falls silent too at the next Update, being scaled by the
// music.
void AudioManager::Mute() {
  for (Enum::AudioSource channel : CHANNELS) SetVolume(channel, 0);
}

void AudioManager::StartMutingBGM(float duration) {
  // Two fades must not write the same volume; the new one starts from the level the old one
  // reached.
  StopFade();
  _fade = StartTask(MutingBGM(duration));
}

void AudioManager::StopFade() {
  if (_fade) StopTask(_fade);
  _fade = {};
}

engine::Task AudioManager::MutingBGM(float duration) {
  // The task belongs to this manager, so the channel lookups below cannot
  // outlive it; the channel itself may still be gone.
  auto volume = [this](float value) {
    // Written to the source directly, because SetVolume would stop this very fade.
    if (AudioSource* source = GetChannel(Enum::AudioSource::BGM)) source->SetVolume(value);
  };
  AudioSource* bgm = GetChannel(Enum::AudioSource::BGM);
  const float initial = bgm ? bgm->volume() : 0.0f;
  // Silences at once, and keeps zero out of the division below.
  if (duration <= 0) {
    volume(0);
    co_return;
  }
  volume(initial);
  co_await engine::NextFrame{};
  // Game time: a paused game holds the fade where it is.
  float t = 0;
  while (true) {
    t += engine::Time::deltaTime();
    if (t >= duration) {
      volume(0);
      co_return;
    }
    // Linear from the starting volume: from 0.8 over 2 seconds, 0.5 seconds in gives 0.8 * 0.75 =
    // 0.6. The test above keeps the factor above 0.
    volume(initial * (1 - t / duration));
    co_await engine::NextFrame{};
  }
}

AudioSource* AudioManager::GetTensionChannel() const {
  return _tensionChannel.get();
}

// Only stores the level; Update applies it.
void AudioManager::SetTension(float level) {
  _tension = std::clamp(level, 0.0f, 1.0f);
}

void AudioManager::Update() {
  AudioSource* layer = _tensionChannel.get();
  if (!layer) return;
  const AudioSource* bgm = GetChannel(Enum::AudioSource::BGM);
  const float music = bgm ? bgm->volume() : 0.0f;
  // Music at 0.6 with tension 0.5 gives 0.3, so fading or muting the music takes the layer along.
  layer->SetVolume(music * _tension);
  // Tested each frame, so tension raised before the clip is loaded starts the layer once it
  // arrives.
  if (_tension > 0 && _tensionClip && !layer->isPlaying()) {
    if (layer->clip() != _tensionClip) layer->SetClip(_tensionClip);
    layer->Play();
  } else if (_tension <= 0 && layer->isPlaying()) {
    // Silent: nothing to decode until the tension rises again.
    layer->Stop();
  }
}

}  // namespace Velmo
