/*
 * Turns calls on a source into voice operations on the current AudioSystem. The source stores just
 * its settings and clip; the voices live in the system, which finds them by the source's address
 * and reads volume, mute and loop back from it. Setters therefore store the new value first and
 * then ask the system to refresh. Calls that start sound warn when no system is installed, while
 * the others quietly do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine::audio {
namespace {
// The static flag is shared by all sources, so the warning appears once per process rather than
// once per source.
AudioSystem* System() {
  AudioSystem* system = AudioSystem::Current();
  static bool warned = false;
  if (!system && !warned) {
    warned = true;
    Log::Warning("Audio: no audio system is installed; nothing plays");
  }
  return system;
}
}  // namespace

// Voices hold a raw pointer to their owner, so they must be gone before the source is.
AudioSource::~AudioSource() {
  // Also covers a source destroyed before it was ever enabled.
  if (AudioSystem* system = AudioSystem::Current()) system->StopAll(this);
}

void AudioSource::OnEnable() {
  if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (AudioSystem* system = AudioSystem::Current()) system->StopAll(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the clip it already has returns early, so the main voice is not interrupted.
  if (clip == _clip) return;
  _clip = std::move(clip);
  if (AudioSystem* system = AudioSystem::Current()) system->StopMain(this);
}

void AudioSource::SetVolume(float volume) {
  // NaN is handled before the clamp because comparisons with NaN are false.
  _volume = std::isnan(volume) ? 0.0f : math::Clamp01(volume);
  if (AudioSystem* system = AudioSystem::Current()) system->RefreshVolume(this);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (AudioSystem* system = AudioSystem::Current()) system->RefreshLoop(this);
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (AudioSystem* system = AudioSystem::Current()) system->RefreshVolume(this);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("Audio: cannot {} on the disabled audio source of '{}'", what, gameObject()->name());
  return false;
}

void AudioSource::Play() {
  AudioSystem* system = System();
  // The system is tested first, so without one the warning about a disabled source is not logged
  // as well.
  if (!system || !CanPlay("play")) return;
  // Stopping before starting keeps at most one main voice per source, which MainVoice relies on.
  system->StopMain(this);
  if (!_clip) return;
  system->StartVoice(this, _clip, 1, _loop, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("Audio: one-shot on '{}' without a clip", gameObject()->name());
    return;
  }
  AudioSystem* system = System();
  if (!system || !CanPlay("play a one-shot")) return;
  const float scale = std::isnan(volumeScale) ? 0.0f : math::Clamp01(volumeScale);
  // The scale stays with the voice, so later changes of source or master volume still multiply
  // with it. A one-shot does not loop, whatever the source's setting.
  system->StartVoice(this, clip, scale, false, true);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AudioSystem::Current()) system->StopAll(this);
}

void AudioSource::Pause() {
  if (AudioSystem* system = AudioSystem::Current()) system->PauseAll(this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* system = AudioSystem::Current()) system->PauseAll(this, false);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  return system && system->IsPlaying(this);
}

float AudioSource::time() const {
  AudioSystem* system = AudioSystem::Current();
  return system ? static_cast<float>(system->MainPosition(this)) : 0.0f;
}

}  // namespace engine::audio
