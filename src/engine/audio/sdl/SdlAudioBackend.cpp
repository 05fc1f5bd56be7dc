#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace {

// These values are a request. The device may open with others, so conversion uses what
// Mix_QuerySpec reports.
constexpr int DEVICE_FREQUENCY = 48000;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK = 1024;

// A streamed clip on a mixer channel of its own, for when the one music
// stream is taken. The channel plays a silent chunk looping forever, and this
// channel effect writes the clip over it, decoded and converted to the
// device's format as it is heard. SDL_mixer applies the channel's volume after
// its effects, so volume, pause and halt work as for any clip; a loop goes on
// inside the decoder and the converter, so its last sample runs straight into
// its first.
//
// The effect runs on SDL's audio thread. The main thread only sets the loop
// and reads whether the stream ended or failed; the decoder and converter are
// the audio thread's from the moment the channel plays until the effect is
// unregistered (which takes the audio lock), and only then is this freed.
class ChannelStream {
 public:
  ChannelStream(std::shared_ptr<AudioClip> clip, bool loop)
      : _clip(std::move(clip)), _reader(_clip->encoded()), _loop(loop) {}
  ~ChannelStream() {
    if (_convert) SDL_FreeAudioStream(_convert);
  }
  ChannelStream(const ChannelStream&) = delete;
  ChannelStream& operator=(const ChannelStream&) = delete;

  /// Readies the decoder and converter for the device's format; why not,
  /// when it cannot. Main thread, before the channel plays.
  std::string Open(Uint16 format, int channels, int frequency) {
    if (!_reader.error().empty()) return _reader.error();
    if (_reader.channels() != _clip->channels() || _reader.frequency() != _clip->frequency())
      return "its format is not the one it was loaded with";
    _convert =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(_clip->channels()), _clip->frequency(),
                           format, static_cast<Uint8>(channels), frequency);
    return _convert ? std::string() : std::string(SDL_GetError());
  }

  static void Effect(int, void* buffer, int length, void* self) {
    static_cast<ChannelStream*>(self)->Fill(static_cast<Uint8*>(buffer), length);
  }

  const AudioClip& clip() const { return *_clip; }
  void SetLoop(bool loop) { _loop.store(loop); }
  /// Played to its end, or stopped by a failure.
  bool ended() const { return _ended.load(); }
  /// Why the stream stopped early; empty when it did not.
  std::string failure() const { return _failed.load() ? _failure : std::string(); }

 private:
  // Audio thread. What is not written stays the silent chunk's silence.
  void Fill(Uint8* out, int length) {
    int at = 0;
    while (at < length && !_ended.load()) {
      const int got = SDL_AudioStreamGet(_convert, out + at, length - at);
      if (got < 0)
        Fail(SDL_GetError());
      else if (got > 0)
        at += got;
      else if (!Feed())
        _ended.store(true);
    }
  }

  // Puts the next decoded block into the converter; false when nothing more
  // is coming. A pass that gave nothing ends a loop too, rather than spin.
  bool Feed() {
    if (_drained) return false;
    const long got = _reader.Read(_block.data(), _block.size());
    if (got < 0) {
      Fail(_reader.error());
      return false;
    }
    if (got > 0) {
      _passHeard = true;
      const auto bytes = static_cast<int>(static_cast<size_t>(got) * sizeof(int16_t));
      if (SDL_AudioStreamPut(_convert, _block.data(), bytes) != 0) {
        Fail(SDL_GetError());
        return false;
      }
      return true;
    }
    if (_loop.load() && _passHeard) {
      _passHeard = false;
      if (_reader.Rewind()) return true;
      Fail(_reader.error());
      return false;
    }
    // The converter holds back a few frames for its filter until told the
    // input ended.
    _drained = true;
    return SDL_AudioStreamFlush(_convert) == 0;
  }

  void Fail(const std::string& why) {
    _failure = why;
    _failed.store(true);
    _ended.store(true);
  }

  std::shared_ptr<AudioClip> _clip;
  detail::OggVorbisReader _reader;
  SDL_AudioStream* _convert = nullptr;
  std::atomic<bool> _loop;
  std::atomic<bool> _ended{false};
  std::atomic<bool> _failed{false};
  // Audio thread only.
  std::string _failure;
  bool _drained = false;
  bool _passHeard = false;
  std::array<int16_t, 4096> _block{};
};

class SdlAudioBackend final : public AudioBackend {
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
    DropStream(voice);
    Mix_HaltChannel(voice);
    if (_music.voice == voice) StopMusic();
    if (clip->streamed() && clip->samples() > 0 && StartStreamed(voice, clip, volume, loop)) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_Volume(voice, ToMixVolume(volume));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
      Log::Warning("Audio: clip '{}' could not start: {}", clip->name(), Mix_GetError());
  }

  void Stop(int voice) override {
    if (_music.voice == voice) StopMusic();
    DropStream(voice);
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
    if (auto it = _streams.find(voice); it != _streams.end()) {
      // Read at the end of the pass: a loop switched off ends it there, one
      // switched on goes on with no seam.
      it->second->SetLoop(loop);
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
    if (auto it = _streams.find(voice); it != _streams.end()) {
      if (!it->second->ended() && Mix_Playing(voice) != 0) return false;
      if (const std::string why = it->second->failure(); !why.empty())
        Log::Warning("Audio: clip '{}' stopped: it cannot be decoded as it plays ({})",
                     it->second->clip().name(), why);
      DropStream(voice);
      return true;
    }
    return !_open || voice >= _allocated || Mix_Playing(voice) == 0;
  }

  size_t heldBytes() const override {
    size_t bytes = _silenceBytes.size() + _streams.size() * sizeof(ChannelStream);
    for (const auto& [id, entry] : _chunks) bytes += entry.pcm.size();
    return bytes;
  }

  void Shutdown() override {
    if (!_open) return;
    StopMusic();
    while (!_streams.empty()) DropStream(_streams.begin()->first);
    _open = false;
    Mix_HaltChannel(-1);
    for (auto& [id, entry] : _chunks) Mix_FreeChunk(entry.chunk);
    _chunks.clear();
    if (_silence) Mix_FreeChunk(_silence);
    _silence = nullptr;
    _silenceBytes.clear();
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

  // A streamed clip takes the music stream when it is free and a channel of
  // its own when not; decoded whole only when neither can play it.
  bool StartStreamed(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    std::string musicError;
    if (_music.voice < 0 && StartMusic(voice, clip, volume, loop, musicError)) return true;
    std::string error = StartChannelStream(voice, clip, volume, loop);
    if (error.empty()) {
      if (!musicError.empty() && !_toldMusicFailed) {
        _toldMusicFailed = true;
        Log::Info("Audio: the music stream cannot play clip '{}' ({}); it streams on its channel",
                  clip->name(), musicError);
      }
      return true;
    }
    if (!musicError.empty()) error = musicError + "; " + error;
    Log::Warning("Audio: clip '{}' cannot be streamed ({}); it is decoded whole", clip->name(),
                 error);
    return false;
  }

  // Empty when the clip plays, or could not start with a warning said
  // (nothing plays then, as for a chunk that cannot start); otherwise why it
  // cannot be streamed.
  std::string StartChannelStream(int voice, const std::shared_ptr<AudioClip>& clip, float volume,
                                 bool loop) {
    auto stream = std::make_unique<ChannelStream>(clip, loop);
    if (std::string error = stream->Open(_format, _channels, _frequency); !error.empty())
      return error;
    if (!SilentChunk()) return Mix_GetError();
    // Registered before the channel plays, so its first block is the clip's.
    if (Mix_RegisterEffect(voice, ChannelStream::Effect, nullptr, stream.get()) == 0)
      return Mix_GetError();
    Mix_Volume(voice, ToMixVolume(volume));
    if (Mix_PlayChannel(voice, _silence, -1) < 0) {
      Log::Warning("Audio: clip '{}' could not start: {}", clip->name(), Mix_GetError());
      Mix_UnregisterEffect(voice, ChannelStream::Effect);
      return {};
    }
    _streams.emplace(voice, std::move(stream));
    return {};
  }

  // Unregistering takes the audio lock, so once it returns the audio thread
  // is done with the stream.
  void DropStream(int voice) {
    auto it = _streams.find(voice);
    if (it == _streams.end()) return;
    Mix_UnregisterEffect(voice, ChannelStream::Effect);
    Mix_HaltChannel(voice);
    _streams.erase(it);
  }

  // One block of the device's silence, shared by every channel stream.
  Mix_Chunk* SilentChunk() {
    if (_silence) return _silence;
    const int frameBytes = SDL_AUDIO_BITSIZE(_format) / 8 * _channels;
    _silenceBytes.assign(static_cast<size_t>(DEVICE_CHUNK * frameBytes),
                         SDL_AUDIO_ISSIGNED(_format) ? 0 : 0x80);
    _silence = Mix_QuickLoad_RAW(_silenceBytes.data(), static_cast<Uint32>(_silenceBytes.size()));
    return _silence;
  }

  bool StartMusic(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                  std::string& error) {
    const std::vector<uint8_t>& file = clip->encoded();
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
    if (!music) {
      error = Mix_GetError();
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

  // Maps 0 to 1 onto the mixer's integer range of 0 to 128, so 0.5 becomes 64.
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
  bool _toldMusicFailed = false;
  Music _music;
  std::unordered_map<int, std::unique_ptr<ChannelStream>> _streams;
  std::vector<Uint8> _silenceBytes;
  Mix_Chunk* _silence = nullptr;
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
