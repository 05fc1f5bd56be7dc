#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio_test {

/// A fresh folder for one test's files, removed with it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

/// A RIFF WAVE file of integer PCM (8 or 16 bits), `data` interleaved and
/// already in the file's sample format.
void WriteWav(const std::filesystem::path& path, int channels, int rate, int bits,
              const std::vector<uint8_t>& data);
/// An Ogg Vorbis file of `frames` frames of a 440 Hz tone, encoded with the
/// reference encoder.
void WriteOggTone(const std::filesystem::path& path, int channels, int rate, int frames);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace audio_test
