#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace {

constexpr int DEVICE_FREQUENCY = 48000;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK = 1024;

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend(int frequency, Uint16 format, int channels)
      : _frequency(frequency), _format(format), _channels(channels) {}
  ~SdlAudioBackend() override { Shutdown(); }

  const char* name() const override { return "sdl"; }
  bool hasDevice() const override { return _open; }

  void EnsureVoices(int count) override {
    if (!_open || count <= _allocated) return;
    _allocated = Mix_AllocateChannels(count);
  }

  void Start(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
    if (!_open || voice >= _allocated) return;
    Mix_HaltChannel(voice);
    if (_music.voice == voice) StopMusic();
    if (clip->streamed() && StartMusic(voice, clip, volume, loop)) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_Volume(voice, ToMixVolume(volume));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
      Log::Warning("Audio: clip '{}' could not start: {}", clip->name(), Mix_GetError());
  }

  void Stop(int voice) override {
    if (_music.voice == voice) StopMusic();
    if (_open && voice < _allocated) Mix_HaltChannel(voice);
  }
  void Pause(int voice) override {
    if (_music.voice == voice) Mix_PauseMusic();
    if (_open && voice < _allocated) Mix_Pause(voice);
  }
  void Resume(int voice) override {
    if (_music.voice == voice) Mix_ResumeMusic();
    if (_open && voice < _allocated) Mix_Resume(voice);
  }
  void SetVolume(int voice, float volume) override {
    if (_music.voice == voice) Mix_VolumeMusic(ToMixVolume(volume));
    if (_open && voice < _allocated) Mix_Volume(voice, ToMixVolume(volume));
  }

  void SetLoop(int voice, bool loop, const AudioClip& clip, double position) override {
    if (!_open || voice >= _allocated) return;
    if (_music.voice == voice) {
      // The stream was started looping or once and keeps to it; a loop
      // switched off ends it at the clip's end as the engine counts it, a
      // loop switched on is restarted by the engine when the pass ends.
      _music.once = !loop;
      return;
    }
    if (loop) {
      // A channel started looping keeps looping once its expiry is lifted; one
      // started once is restarted by the engine when it ends.
      Mix_ExpireChannel(voice, -1);
    } else {
      const double remaining = std::max(0.0, clip.length() - position);
      Mix_ExpireChannel(voice, std::max(1, static_cast<int>(std::lround(remaining * 1000.0))));
    }
  }

  bool HasEnded(int voice, const AudioClip& clip, double position) override {
    if (_open && _music.voice == voice) {
      if (Mix_PlayingMusic() != 0 && !(_music.once && _music.loops && position >= clip.length()))
        return false;
      StopMusic();
      return true;
    }
    return !_open || voice >= _allocated || Mix_Playing(voice) == 0;
  }

  void Shutdown() override {
    if (!_open) return;
    StopMusic();
    _open = false;
    Mix_HaltChannel(-1);
    for (auto& [id, entry] : _chunks) Mix_FreeChunk(entry.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  struct Entry {
    std::weak_ptr<AudioClip> clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // SDL_mixer has one music stream, decoded on the mixer's thread as it is
  // heard and looped inside the decoder, so the last sample runs straight
  // into the first. The clip is held for as long as the stream reads it.
  struct Music {
    int voice = -1;
    std::shared_ptr<AudioClip> clip;
    Mix_Music* music = nullptr;
    bool loops = false;
    // A loop switched off while it played: it ends at the clip's end.
    bool once = false;
  };

  bool StartMusic(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    // A second stream at once has no music stream left: it is decoded whole
    // and played on its channel like any clip.
    if (_music.voice >= 0) {
      if (!_warnedSecondStream) {
        _warnedSecondStream = true;
        Log::Info("Audio: clip '{}' plays beside the streamed '{}', so it is decoded whole",
                  clip->name(), _music.clip->name());
      }
      return false;
    }
    const std::vector<uint8_t>& file = clip->encoded();
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
    if (!music) {
      Log::Warning("Audio: clip '{}' cannot be streamed ({}); it is decoded whole", clip->name(),
                   Mix_GetError());
      return false;
    }
    Mix_VolumeMusic(ToMixVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
      Log::Warning("Audio: clip '{}' could not start: {}", clip->name(), Mix_GetError());
      Mix_FreeMusic(music);
      return true;  // as a chunk that cannot start: nothing plays
    }
    _music = Music{voice, clip, music, loop, false};
    return true;
  }

  void StopMusic() {
    if (!_music.music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music.music);
    _music = Music{};
  }

  static int ToMixVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
  }

  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = _chunks.find(clip->id()); it != _chunks.end()) return it->second.chunk;
    if (clip->samples() == 0) return nullptr;
    Purge();
    Entry entry;
    entry.clip = clip;
    if (!Convert(*clip, entry.pcm) || entry.pcm.empty()) return nullptr;
    entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
    if (!entry.chunk) {
      Log::Warning("Audio: clip '{}' could not be prepared: {}", clip->name(), Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    _chunks.emplace(clip->id(), std::move(entry));
    return chunk;
  }

  // The clip's samples in the device's format, resampled as needed.
  bool Convert(const AudioClip& clip, std::vector<Uint8>& out) const {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                           _format, static_cast<Uint8>(_channels), _frequency);
    if (!stream) {
      Log::Warning("Audio: clip '{}' cannot be converted: {}", clip.name(), SDL_GetError());
      return false;
    }
    std::vector<int16_t> decoded;
    if (clip.streamed()) decoded = clip.DecodeAll();
    const std::vector<int16_t>& samples = clip.streamed() ? decoded : clip.data();
    const auto bytes = static_cast<int>(samples.size() * sizeof(int16_t));
    bool ok = !samples.empty() && SDL_AudioStreamPut(stream, samples.data(), bytes) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      ok = got >= 0;
      out.resize(ok ? static_cast<size_t>(got) : 0);
    }
    if (!ok) Log::Warning("Audio: clip '{}' cannot be converted: {}", clip.name(), SDL_GetError());
    SDL_FreeAudioStream(stream);
    return ok;
  }

  // Chunks of clips nobody holds any more. A playing voice holds its clip, so
  // none of these is being mixed.
  void Purge() {
    for (auto it = _chunks.begin(); it != _chunks.end();) {
      if (it->second.clip.expired()) {
        Mix_FreeChunk(it->second.chunk);
        it = _chunks.erase(it);
      } else {
        ++it;
      }
    }
  }

  int _frequency;
  Uint16 _format;
  int _channels;
  int _allocated = 0;
  bool _open = true;
  bool _warnedSecondStream = false;
  Music _music;
  std::unordered_map<uint64_t, Entry> _chunks;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(DEVICE_FREQUENCY, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_CHUNK) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    error = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Log::Info("Audio: device open through SDL_mixer ({} Hz, {} channels, driver {})", frequency,
            channels, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown");
  return std::make_unique<SdlAudioBackend>(frequency, format, channels);
}

}  // namespace engine::audio
