/*
 * Decodes Ogg Vorbis from a byte vector in memory through libvorbisfile. Three callbacks give the
 * library file-like access to the bytes, and one owner class opens and clears the stream for the
 * other code here. Probing reads formats and length only, the reader hands out blocks, and the
 * full decode is a loop over that reader. The bytes are borrowed, so they must stay alive and
 * unchanged while a stream is open.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace engine::audio::detail {
namespace {

// A read position over borrowed bytes. `at` stays between 0 and the size, which the subtraction in
// `Read` depends on.
struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Follows `fread`: it counts whole items and returns 0 at the end. With 10 bytes left and items of
// 4, it copies 8 bytes and returns 2.
size_t Read(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  if (size == 0) return 0;
  const size_t available = (r->bytes->size() - r->at) / size;
  const size_t n = std::min(count, available);
  std::memcpy(out, r->bytes->data() + r->at, n * size);
  r->at += n * size;
  return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  const auto size = static_cast<ogg_int64_t>(r->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(r->at);
  else if (whence == SEEK_END)
    base = size;
  const ogg_int64_t target = base + offset;
  // Seeking exactly to the end is allowed, since the library does so to learn the size. A refused
  // seek leaves the position as it was.
  if (target < 0 || target > size) return -1;
  r->at = static_cast<size_t>(target);
  return 0;
}

long Tell(void* source) {
  return static_cast<long>(static_cast<Reader*>(source)->at);
}

/// Frames the longest accepted clip has at `rate`.
int64_t MaxFrames(long rate) {
  // At 44100 Hz this is 1800 x 44100 = 79380000 frames.
  return static_cast<int64_t>(MAX_CLIP_SECONDS * static_cast<double>(rate));
}

/// A stream opened from memory whose first header has channels and a rate;
/// cleared when it goes. The reader stays in place for libvorbisfile, which
/// keeps a pointer to it.
class OpenStream {
 public:
  explicit OpenStream(const std::vector<uint8_t>& bytes) : _reader{&bytes} {
    // The close callback is null because the bytes belong to the caller.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&_reader, &_file, nullptr, 0, callbacks) != 0) {
      error = "not a valid Ogg Vorbis stream";
      return;
    }
    // Set before the header check, so a stream that opened but has no usable format is still
    // cleared. After a failed open there is nothing for the destructor to clear.
    _open = true;
    const vorbis_info* first = ov_info(&_file, -1);
    if (!first || first->channels <= 0 || first->rate <= 0) {
      error = "no channels or rate";
      return;
    }
    info = first;
  }
  ~OpenStream() {
    if (_open) ov_clear(&_file);
  }
  // A copy's library state would still point at the reader inside the original object.
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;

  OggVorbis_File* file() { return &_file; }

  /// The first header; null with `error` set when the stream is unusable.
  const vorbis_info* info = nullptr;
  std::string error;

 private:
  Reader _reader;
  OggVorbis_File _file{};
  bool _open = false;
};

}  // namespace

ProbedAudio ProbeOggVorbis(const std::vector<uint8_t>& bytes) {
  ProbedAudio out;
  OpenStream stream(bytes);
  const vorbis_info* info = stream.info;
  if (!info) {
    out.error = stream.error;
    return out;
  }
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  // Each link of a chained file has its own headers; a player that streams
  // one format cannot switch in the middle.
  const long links = ov_streams(stream.file());
  for (long i = 0; i < links; ++i) {
    const vorbis_info* link = ov_info(stream.file(), static_cast<int>(i));
    if (!link || link->channels != info->channels || link->rate != info->rate) {
      out.error = "chained streams with different formats";
      return out;
    }
  }
  // With -1 the library gives the sum over all links, so a chained file is measured as a whole.
  const ogg_int64_t total = ov_pcm_total(stream.file(), -1);
  if (total < 0) {
    out.error = "no length can be read";
    return out;
  }
  if (total > MaxFrames(info->rate)) {
    out.error = "longer than the longest clip accepted";
    return out;
  }
  out.frames = static_cast<int64_t>(total);
  return out;
}

// Holds the library state out of the header. It is built in place on the heap and stays there, so
// the pointer to its reader remains valid.
struct OggVorbisReader::Stream {
  explicit Stream(const std::vector<uint8_t>& bytes) : open(bytes) {}
  OpenStream open;
  int section = 0;
};

OggVorbisReader::OggVorbisReader(const std::vector<uint8_t>& bytes)
    : _stream(std::make_unique<Stream>(bytes)) {
  const vorbis_info* info = _stream->open.info;
  // The stream object is kept even on failure; the other methods test `_error` before they touch
  // it.
  if (!info) {
    _error = _stream->open.error;
    return;
  }
  _channels = info->channels;
  _frequency = static_cast<int>(info->rate);
}

OggVorbisReader::~OggVorbisReader() = default;

int64_t OggVorbisReader::frames() const {
  if (!_error.empty()) return -1;
  const ogg_int64_t total = ov_pcm_total(_stream->open.file(), -1);
  return total < 0 ? -1 : static_cast<int64_t>(total);
}

long OggVorbisReader::Read(int16_t* out, size_t capacity) {
  if (!_error.empty()) return -1;
  constexpr int BIG_ENDIAN_SAMPLES = std::endian::native == std::endian::big ? 1 : 0;
  // The cap of 1048576 samples, 2 MiB, keeps the byte count within the `int` that `ov_read` takes.
  // A call may return far fewer samples than asked for, so only 0 means the end.
  const size_t bytes = std::min<size_t>(capacity, 1u << 20) * sizeof(int16_t);
  OggVorbis_File* file = _stream->open.file();
  for (;;) {
    const long got = ov_read(file, reinterpret_cast<char*>(out), static_cast<int>(bytes),
                             BIG_ENDIAN_SAMPLES, 2, 1, &_stream->section);
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got < 0) {
      _error = "corrupt Ogg Vorbis data";
      return -1;
    }
    if (got == 0) return 0;
    const vorbis_info* now = ov_info(file, _stream->section);
    // Checked after decoding, so `out` may already hold samples of the other format; on -1 the
    // caller must not use them. `_section` is the link those samples came from.
    if (!now || now->channels != _channels || now->rate != _frequency) {
      _error = "chained streams with different formats";
      return -1;
    }
    // `ov_read` counts bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
    return got / static_cast<long>(sizeof(int16_t));
  }
}

bool OggVorbisReader::Rewind() {
  if (!_error.empty()) return false;
  // A failure here sets the error for good, and later reads return -1.
  if (ov_pcm_seek(_stream->open.file(), 0) != 0) {
    _error = "the stream cannot go back to its start";
    return false;
  }
  return true;
}

DecodedAudio DecodeOggVorbis(const std::vector<uint8_t>& bytes) {
  DecodedAudio out;
  OggVorbisReader reader(bytes);
  // Leaving here also keeps a channel count of 0 away from the division in the loop.
  if (!reader.error().empty()) {
    out.error = reader.error();
    return out;
  }
  out.channels = reader.channels();
  out.frequency = reader.frequency();
  const int64_t maxFrames = MaxFrames(out.frequency);
  const int64_t total = reader.frames();
  // An unknown length is -1 and passes this test; the check inside the loop then enforces the
  // limit.
  if (total > maxFrames) {
    out.error = "longer than the longest clip accepted";
    return out;
  }
  if (total > 0)
    out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(out.channels));

  // Room for 8192 samples, which is 4096 stereo frames for each call.
  int16_t buffer[8192];
  for (;;) {
    const long got = reader.Read(buffer, std::size(buffer));
    if (got == 0) break;
    if (got < 0) {
      out.error = reader.error();
      break;
    }
    const auto count = static_cast<size_t>(got);
    const size_t at = out.samples.size();
    // Tested before the block is added, so the result does not grow past the limit even when the
    // stream holds more than its last page tells. After an error the samples decoded so far remain
    // in `out`, so callers must look at `error` first.
    if ((at + count) / static_cast<size_t>(out.channels) > static_cast<size_t>(maxFrames)) {
      out.error = "longer than the longest clip accepted";
      break;
    }
    out.samples.insert(out.samples.end(), buffer, buffer + count);
  }
  return out;
}

}  // namespace engine::audio::detail
