/*
 * Decodes a whole WAV image from memory into 16-bit samples, with SDL parsing and converting. A
 * failed step returns early with text in `error` and `samples` still empty.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>

#include <cstring>

namespace engine::audio::detail {

DecodedAudio DecodeWav(const std::vector<uint8_t>& bytes) {
  DecodedAudio out;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    out.error = SDL_GetError();
    return out;
  }
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close `rw` even when loading fails.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
    out.error = SDL_GetError();
    return out;
  }
  if (wav.channels == 0 || wav.freq <= 0) {
    SDL_FreeWAV(buffer);
    out.error = "no channels or rate";
    return out;
  }
  // A frame is one sample per channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 176400 bytes
  // are 44100 frames.
  const double frames =
      length / static_cast<double>(SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels);
  if (frames > MAX_CLIP_SECONDS * wav.freq) {
    SDL_FreeWAV(buffer);
    out.error = "longer than the longest clip accepted";
    return out;
  }

  // Everything becomes signed 16-bit at the file's own rate and channels.
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                                      wav.channels, wav.freq);
  if (built < 0) {
    SDL_FreeWAV(buffer);
    out.error = SDL_GetError();
    return out;
  }
  // SDL converts in place, so the buffer needs room for growth: 1000 bytes of 8-bit audio become
  // 2000.
  std::vector<uint8_t> work(static_cast<size_t>(length) *
                            static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
    out.error = SDL_GetError();
    return out;
  }
  // When `built` is 0 the format already matches and no conversion runs, so the size is still
  // `length`.
  const size_t converted =
      built == 1 ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(length);
  out.samples.resize(converted / sizeof(int16_t));
  std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
  out.channels = wav.channels;
  out.frequency = wav.freq;
  return out;
}

}  // namespace engine::audio::detail
