/*
 * Turns a sound file into an immutable clip. LoadAudioClip checks that the file exists, reads it
 * under a size cap, picks a decoder from the leading bytes and passes the result to Create. A
 * failed step logs a warning and returns null. The code shares just an atomic id counter between
 * calls, so loads on different threads still get distinct ids.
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
std::atomic<uint64_t> g_nextClipId{1};

// Sound files stay far below this; anything larger is not a clip we load.
constexpr std::uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

// The size test comes first, so a file shorter than the marker gives false instead of a read past
// the end.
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
  // Integer division drops a trailing partial frame: 7 samples in 2 channels give 3 frames, and
  // the resize below cuts the data to 6 samples.
  clip->_frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  samples.resize(static_cast<size_t>(clip->_frames) * static_cast<size_t>(channels));
  clip->_data = std::move(samples);
  clip->_channels = channels;
  clip->_frequency = frequency;
  // Ids start at 1, so the member's default of 0 matches no created clip.
  clip->_id = g_nextClipId.fetch_add(1);
  return clip;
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
  const std::vector<uint8_t> bytes(file->begin(), file->end());

  detail::DecodedAudio decoded;
  // A RIFF container can hold other kinds of data, so the form type at byte 8 is checked too.
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    decoded = detail::DecodeWav(bytes);
  } else if (StartsWith(bytes, 0, "OggS")) {
    decoded = detail::DecodeOggVorbis(bytes);
  } else {
    decoded.error = "neither WAV nor Ogg Vorbis";
  }
  if (!decoded.error.empty()) {
    Log::Warning("Audio clip '{}' cannot be decoded: {}", filePath, decoded.error);
    return nullptr;
  }
  auto clip = AudioClip::Create(std::filesystem::path(filePath).stem().string(),
                                std::move(decoded.samples), decoded.channels, decoded.frequency);
  if (!clip) Log::Warning("Audio clip '{}' cannot be decoded: no channels or rate", filePath);
  return clip;
}

}  // namespace engine::audio
