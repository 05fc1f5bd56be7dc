/*
 * Keeps a table of voices and mirrors each change in it to the backend. Sources start, stop and
 * pause their voices here, and a voice's table index is also its backend index. Each frame moves
 * the positions on and asks the backend which voices have ended, which frees their slots for
 * reuse. A system-wide pause is kept apart from each voice's own pause, and a voice is heard only
 * when neither is set.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace engine::audio {
namespace {
constexpr size_t INITIAL_VOICES = 16;
}  // namespace

// A null argument is replaced by the null backend, so the other methods use `_backend` without a
// check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  _voices.resize(INITIAL_VOICES);
  _backend->EnsureVoices(static_cast<int>(_voices.size()));
}

// After `OnShutdown` this is the second call, which the backend interface allows.
AudioSystem::~AudioSystem() {
  _backend->Shutdown();
}

AudioSystem* AudioSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::OnFrameBegin() {
  Advance(Time::unscaledDeltaTime());
}

void AudioSystem::OnShutdown() {
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].active) FreeVoice(static_cast<int>(i));
  _backend->Shutdown();
}

void AudioSystem::Advance(double seconds) {
  // Written as a negation so that NaN is turned away along with negative times.
  if (_paused || !(seconds >= 0)) return;
  for (size_t i = 0; i < _voices.size(); ++i) {
    Voice& v = _voices[i];
    if (!v.active || v.paused) continue;
    const double length = v.clip->length();
    v.position += seconds;
    // Wraps rather than resets, so the overshoot is kept: in a 2 s loop, 1.9 + 0.3 becomes 0.2. A
    // zero length is left out because `fmod` by zero gives NaN.
    if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    if (!_backend->HasEnded(static_cast<int>(i), *v.clip, v.position)) continue;
    if (v.loop && length > 0) {
      // Looping was switched on while the voice played its single pass.
      _backend->Start(static_cast<int>(i), v.clip, VolumeOf(v), true);
      v.position = 0;
    } else {
      FreeVoice(static_cast<int>(i));
    }
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  // NaN is caught before the clamp, whose comparisons could not be relied on to remove it.
  _masterVolume = std::isnan(volume) ? 0.0f : math::Clamp01(volume);
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].active) _backend->SetVolume(static_cast<int>(i), VolumeOf(_voices[i]));
}

void AudioSystem::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  for (size_t i = 0; i < _voices.size(); ++i) {
    // Voices paused by their source are skipped in both directions, so lifting the system pause
    // does not start them.
    if (!_voices[i].active || _voices[i].paused) continue;
    if (paused)
      _backend->Pause(static_cast<int>(i));
    else
      _backend->Resume(static_cast<int>(i));
  }
}

int AudioSystem::activeVoiceCount() const {
  int n = 0;
  for (const Voice& v : _voices) n += v.active ? 1 : 0;
  return n;
}

void AudioSystem::GetVoices(std::vector<VoiceInfo>& out) const {
  out.clear();
  for (const Voice& v : _voices) {
    if (!v.active) continue;
    out.push_back({v.owner, v.clip, VolumeOf(v), v.position, v.loop, v.oneShot, v.paused});
  }
}

// Reads the owner's settings at the time of the call, so it may only be used on active voices,
// whose owner is set. Source volume 0.5, scale 0.5 and master 0.8 give 0.2.
float AudioSystem::VolumeOf(const Voice& v) const {
  if (v.owner->_mute) return 0;
  return v.owner->_volume * v.scale * _masterVolume;
}

// Takes the first free slot and doubles the table when there is none, from 16 to 32 for the first
// growth. Existing voices keep their index, but references into the table become invalid, so `v`
// is taken only afterwards. The backend must have room for the new index before `Start` uses it.
int AudioSystem::StartVoice(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float scale,
                            bool loop, bool oneShot) {
  size_t index = 0;
  while (index < _voices.size() && _voices[index].active) ++index;
  if (index == _voices.size()) {
    _voices.resize(_voices.size() * 2);
    _backend->EnsureVoices(static_cast<int>(_voices.size()));
  }
  Voice& v = _voices[index];
  v.owner = owner;
  v.clip = clip;
  v.position = 0;
  v.scale = scale;
  v.loop = loop;
  v.oneShot = oneShot;
  v.paused = false;
  v.active = true;
  _backend->Start(static_cast<int>(index), clip, VolumeOf(v), loop);
  // A sound started during the system pause is held at once; `SetPaused(false)` resumes it, since
  // its own `paused` flag is false.
  if (_paused) _backend->Pause(static_cast<int>(index));
  return static_cast<int>(index);
}

void AudioSystem::FreeVoice(int index) {
  Voice& v = _voices[static_cast<size_t>(index)];
  // Stopped before the clip is let go, because this voice may hold the last reference to it.
  _backend->Stop(index);
  v.active = false;
  v.owner = nullptr;
  v.clip.reset();
}

// Returns the first match, so it relies on a source having at most one active voice that is not a
// one-shot.
int AudioSystem::MainVoice(const AudioSource* owner) const {
  for (size_t i = 0; i < _voices.size(); ++i) {
    const Voice& v = _voices[i];
    if (v.active && v.owner == owner && !v.oneShot) return static_cast<int>(i);
  }
  return -1;
}

void AudioSystem::StopAll(const AudioSource* owner) {
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].active && _voices[i].owner == owner) FreeVoice(static_cast<int>(i));
}

void AudioSystem::StopMain(const AudioSource* owner) {
  if (const int main = MainVoice(owner); main >= 0) FreeVoice(main);
}

void AudioSystem::PauseAll(const AudioSource* owner, bool pause) {
  for (size_t i = 0; i < _voices.size(); ++i) {
    Voice& v = _voices[i];
    if (!v.active || v.owner != owner || v.paused == pause) continue;
    // Recorded even while the whole system is paused: a voice paused by its source in that time
    // stays held when `SetPaused(false)` runs, and one unpaused in that time resumes then.
    v.paused = pause;
    if (_paused) continue;  // the device is held already
    if (pause)
      _backend->Pause(static_cast<int>(i));
    else
      _backend->Resume(static_cast<int>(i));
  }
}

void AudioSystem::RefreshVolume(const AudioSource* owner) {
  for (size_t i = 0; i < _voices.size(); ++i)
    if (_voices[i].active && _voices[i].owner == owner)
      _backend->SetVolume(static_cast<int>(i), VolumeOf(_voices[i]));
}

void AudioSystem::RefreshLoop(const AudioSource* owner) {
  const int main = MainVoice(owner);
  if (main < 0) return;
  Voice& v = _voices[static_cast<size_t>(main)];
  // An unchanged flag is not passed on, which spares the backend a needless switch on a playing
  // voice.
  if (v.loop == owner->_loop) return;
  v.loop = owner->_loop;
  _backend->SetLoop(main, v.loop, *v.clip, v.position);
}

// Looks at the voice's own pause only, so a source still counts as playing during the system
// pause.
bool AudioSystem::IsPlaying(const AudioSource* owner) const {
  for (const Voice& v : _voices)
    if (v.active && v.owner == owner && !v.paused) return true;
  return false;
}

double AudioSystem::MainPosition(const AudioSource* owner) const {
  const int main = MainVoice(owner);
  return main < 0 ? 0.0 : _voices[static_cast<size_t>(main)].position;
}

}  // namespace engine::audio
