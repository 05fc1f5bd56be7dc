/*
 * Turns a sound file into a shared clip, either as decoded samples or as the stored Ogg Vorbis
 * bytes. The loader reads the file, picks the decoder from the leading bytes and, for Ogg Vorbis,
 * probes the length to choose between the two forms. Both factories draw their ids from one shared
 * counter. Failures on the way end in a logged warning and a null result, so callers must test the
 * pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"

#include <atomic>
#include <cstring>
#include <filesystem>

namespace engine::audio {
namespace {
// Starts at 1, so the 0 an unmade clip carries is not handed out. Atomic because loader threads
// may make clips at the same time.
std::atomic<uint64_t> g_nextClipId{1};

// Sound files stay far below this; anything larger is not a clip we load.
constexpr std::uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

// The size test comes first, so a file shorter than the magic is not read past its end.
bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency) {
  if (channels <= 0 || frequency <= 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->_name = std::move(name);
  // The division drops an incomplete last frame: 7 stereo samples give 3 frames, and the resize
  // below cuts the data to 6 so that both agree.
  clip->_frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  samples.resize(static_cast<size_t>(clip->_frames) * static_cast<size_t>(channels));
  clip->_data = std::move(samples);
  clip->_channels = channels;
  clip->_frequency = frequency;
  clip->_id = g_nextClipId.fetch_add(1);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateStreamed(std::string name, std::vector<uint8_t> oggFile,
                                                     int channels, int frequency, int64_t frames) {
  if (channels <= 0 || frequency <= 0 || frames < 0) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->_name = std::move(name);
  clip->_frames = frames;
  clip->_encoded = std::move(oggFile);
  clip->_streamed = true;
  clip->_channels = channels;
  clip->_frequency = frequency;
  clip->_id = g_nextClipId.fetch_add(1);
  return clip;
}

std::vector<int16_t> AudioClip::DecodeAll() const {
  if (!_streamed) return _data;
  detail::DecodedAudio decoded = detail::DecodeOggVorbis(_encoded);
  // A different channel count would make the resize below cut at the wrong frame, so it counts as
  // a failure.
  if (!decoded.error.empty() || decoded.channels != _channels) return {};
  // The length is the one the clip was made with, whatever the decoder found.
  decoded.samples.resize(static_cast<size_t>(_frames) * static_cast<size_t>(_channels));
  // A member of a local is not moved implicitly; without the move the whole sample buffer would be
  // copied.
  return std::move(decoded.samples);
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& filePath) {
  if (!AssetFile::Exists(filePath)) {
    Log::Warning("Audio clip '{}' not found", filePath);
    return nullptr;
  }
  std::string error;
  const auto file = AssetFile::Read(filePath, error, MAX_FILE_BYTES);
  if (!file) {
    Log::Warning("Audio clip '{}' cannot be read: {}", filePath, error);
    return nullptr;
  }
  std::vector<uint8_t> bytes(file->begin(), file->end());
  std::string name = std::filesystem::path(filePath).stem().string();

  detail::DecodedAudio decoded;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    decoded = detail::DecodeWav(bytes);
  } else if (StartsWith(bytes, 0, "OggS")) {
    const detail::ProbedAudio probe = detail::ProbeOggVorbis(bytes);
    if (!probe.error.empty()) {
      Log::Warning("Audio clip '{}' cannot be decoded: {}", filePath, probe.error);
      return nullptr;
    }
    // Compared in frames: at 44100 Hz the limit is 661500, and a clip of exactly that length is
    // streamed. The bytes are moved away only on this returning path, so the decode below still
    // has them.
    if (static_cast<double>(probe.frames) >=
        AudioClip::STREAM_MIN_SECONDS * static_cast<double>(probe.frequency))
      return AudioClip::CreateStreamed(std::move(name), std::move(bytes), probe.channels,
                                       probe.frequency, probe.frames);
    decoded = detail::DecodeOggVorbis(bytes);
  } else {
    decoded.error = "neither WAV nor Ogg Vorbis";
  }
  if (!decoded.error.empty()) {
    Log::Warning("Audio clip '{}' cannot be decoded: {}", filePath, decoded.error);
    return nullptr;
  }
  auto clip = AudioClip::Create(std::move(name), std::move(decoded.samples), decoded.channels,
                                decoded.frequency);
  if (!clip) Log::Warning("Audio clip '{}' cannot be decoded: no channels or rate", filePath);
  return clip;
}

}  // namespace engine::audio
