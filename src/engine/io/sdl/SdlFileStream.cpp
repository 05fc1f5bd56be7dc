#include "engine/io/sdl/SdlFileStream.h"

#include <SDL.h>

namespace engine {
namespace {

// Closes the stream on every way out.
struct Stream {
  explicit Stream(const std::string& path) : rw(SDL_RWFromFile(path.c_str(), "rb")) {}
  ~Stream() {
    if (rw) SDL_RWclose(rw);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  SDL_RWops* rw;
};

// A directory opens like a file on Linux but yields no byte, so a stream that claims a size and
// cannot give its first byte is not a file we can read.
bool FirstByteReadable(SDL_RWops* rw, Sint64 size) {
  if (size == 0) return true;
  char byte = 0;
  const bool ok = SDL_RWread(rw, &byte, 1, 1) == 1;
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return ok;
}

}  // namespace

std::optional<std::string> SdlFileStream::ReadAll(const std::string& path, std::uintmax_t maxBytes,
                                                  std::string& error) {
  Stream stream(path);
  if (!stream.rw) {
    error = "not a readable file: " + path;
    return std::nullopt;
  }
  const Sint64 size = SDL_RWsize(stream.rw);
  if (size < 0 || !FirstByteReadable(stream.rw, size)) {
    error = "not a readable file: " + path;
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(size) > maxBytes) {
    error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const size_t n = SDL_RWread(stream.rw, bytes.data() + got, 1, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  // The file may have shrunk between the size query and the read; what was there is kept.
  bytes.resize(got);
  if (got == 0 && size > 0) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

void SdlFileStream::ReleaseThread() {
  SDL_TLSCleanup();
}

bool SdlFileStream::IsReadable(const std::string& path) {
  Stream stream(path);
  if (!stream.rw) return false;
  const Sint64 size = SDL_RWsize(stream.rw);
  return size >= 0 && FirstByteReadable(stream.rw, size);
}

}  // namespace engine
