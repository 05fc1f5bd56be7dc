/*
 * Plays voices through SDL_mixer, one mixer channel per voice index. On a clip's first start its
 * samples are converted to the device's format and cached by clip id, so later starts reuse the
 * converted copy. The mixer reads that copy directly, so it must stay in place until the chunk is
 * freed. CreateSdlAudioBackend opens the device and hands over the format it got; Shutdown undoes
 * this, and after it the `_open` checks turn the voice calls into no-ops.
 */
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

// These values are a request. The device may open with others, so conversion uses what
// Mix_QuerySpec reports.
constexpr int DEVICE_FREQUENCY = 48000;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK = 1024;

class SdlAudioBackend final : public IAudioBackend {
 public:
  SdlAudioBackend(int frequency, Uint16 format, int channels)
      : _frequency(frequency), _format(format), _channels(channels) {}
  ~SdlAudioBackend() override { Shutdown(); }

  const char* name() const override { return "sdl"; }
  bool hasDevice() const override { return _open; }

  void EnsureVoices(int count) override {
    if (!_open || count <= _allocated) return;
    // Keeps the number the mixer really allocated, which the other methods check voice indices
    // against.
    _allocated = Mix_AllocateChannels(count);
  }

  void Start(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
    if (!_open || voice >= _allocated) return;
    // Halting first means the old sound stops even when the new clip has no chunk to play.
    Mix_HaltChannel(voice);
    Mix_Chunk* chunk = ChunkFor(clip);
    // The channel stays silent, so HasEnded is true at the next check and the engine can free the
    // voice.
    if (!chunk) return;
    // Set before playing, so the sound does not begin at the volume left by the channel's previous
    // voice.
    Mix_Volume(voice, ToMixVolume(volume));
    // The mixer counts repeats after the first pass: -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
      Log::Warning("Audio: clip '{}' could not start: {}", clip->name(), Mix_GetError());
  }

  void Stop(int voice) override {
    if (_open && voice < _allocated) Mix_HaltChannel(voice);
  }
  void Pause(int voice) override {
    if (_open && voice < _allocated) Mix_Pause(voice);
  }
  void Resume(int voice) override {
    if (_open && voice < _allocated) Mix_Resume(voice);
  }
  void SetVolume(int voice, float volume) override {
    if (_open && voice < _allocated) Mix_Volume(voice, ToMixVolume(volume));
  }

  void SetLoop(int voice, bool loop, const AudioClip& clip, double position) override {
    if (!_open || voice >= _allocated) return;
    if (loop) {
      // A channel started looping keeps looping once its expiry is lifted; one
      // started once is restarted by the engine when it ends.
      Mix_ExpireChannel(voice, -1);
    } else {
      // Looping is ended by a timer for the rest of the pass: at 1.25 s in a 3 s clip the channel
      // expires after 1750 ms. The minimum of 1 matters because zero or less would lift the expiry
      // instead.
      const double remaining = std::max(0.0, clip.length() - position);
      Mix_ExpireChannel(voice, std::max(1, static_cast<int>(std::lround(remaining * 1000.0))));
    }
  }

  bool HasEnded(int voice, const AudioClip&, double) override {
    // Asks the mixer rather than the engine's clock, so a voice is not cut off while its channel
    // still plays. With the device closed, voices count as ended.
    return !_open || voice >= _allocated || Mix_Playing(voice) == 0;
  }

  void Shutdown() override {
    if (!_open) return;
    _open = false;
    // Channel -1 means all channels. They are halted before the chunks go, so the mixer no longer
    // reads the samples being freed.
    Mix_HaltChannel(-1);
    for (auto& [id, entry] : _chunks) Mix_FreeChunk(entry.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  // The weak pointer lets a clip die while its converted samples are cached. `pcm` owns the memory
  // that `chunk` points into; freeing the chunk does not free it.
  struct Entry {
    std::weak_ptr<AudioClip> clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // Maps 0 to 1 onto the mixer's integer range of 0 to 128, so 0.5 becomes 64.
  static int ToMixVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
  }

  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    // Keyed by id rather than address, since a new clip may be allocated where a dead one was.
    if (auto it = _chunks.find(clip->id()); it != _chunks.end()) return it->second.chunk;
    if (clip->data().empty()) return nullptr;
    // Runs only when a new clip is about to be converted, so dead entries can stay until then.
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
    // Moving the vector keeps its buffer, so the chunk's pointer into `pcm` stays valid; a copy
    // would break it.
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
    const auto bytes = static_cast<int>(clip.data().size() * sizeof(int16_t));
    // The flush makes the stream hand out samples it would otherwise hold back for resampling.
    bool ok = SDL_AudioStreamPut(stream, clip.data().data(), bytes) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      ok = got >= 0;
      // Trimmed to what was delivered, or emptied on failure, so no unfilled bytes are played.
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
        // erase returns the next entry, so the loop advances in just one of the two branches.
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
  std::unordered_map<uint64_t, Entry> _chunks;
};

}  // namespace

// Each failure undoes the steps before it in reverse order, and the error text is copied before
// that cleanup can change it. On success the backend takes over the open device and closes it in
// Shutdown.
std::unique_ptr<IAudioBackend> CreateSdlAudioBackend(std::string& error) {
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
  // Unlike the two calls above, this one reports failure with 0.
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
