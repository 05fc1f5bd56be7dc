#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine::audio::detail {
namespace {

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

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
  if (target < 0 || target > size) return -1;
  r->at = static_cast<size_t>(target);
  return 0;
}

long Tell(void* source) {
  return static_cast<long>(static_cast<Reader*>(source)->at);
}

/// A stream opened from memory whose first header has channels and a rate;
/// cleared when it goes. The reader stays in place for libvorbisfile, which
/// keeps a pointer to it.
class OpenStream {
 public:
  explicit OpenStream(const std::vector<uint8_t>& bytes) : _reader{&bytes} {
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&_reader, &_file, nullptr, 0, callbacks) != 0) {
      error = "not a valid Ogg Vorbis stream";
      return;
    }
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
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;

  OggVorbis_File* file() { return &_file; }
  /// Frames the longest accepted clip has at this stream's rate.
  ogg_int64_t maxFrames() const {
    return static_cast<ogg_int64_t>(MAX_CLIP_SECONDS * static_cast<double>(info->rate));
  }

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
  const ogg_int64_t total = ov_pcm_total(stream.file(), -1);
  if (total < 0) {
    out.error = "no length can be read";
    return out;
  }
  if (total > stream.maxFrames()) {
    out.error = "longer than the longest clip accepted";
    return out;
  }
  out.frames = static_cast<int64_t>(total);
  return out;
}

DecodedAudio DecodeOggVorbis(const std::vector<uint8_t>& bytes) {
  DecodedAudio out;
  OpenStream stream(bytes);
  const vorbis_info* info = stream.info;
  if (!info) {
    out.error = stream.error;
    return out;
  }
  OggVorbis_File* file = stream.file();
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  const ogg_int64_t maxFrames = stream.maxFrames();
  const ogg_int64_t total = ov_pcm_total(file, -1);
  if (total > maxFrames) {
    out.error = "longer than the longest clip accepted";
    return out;
  }
  if (total > 0)
    out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(out.channels));

  char buffer[16384];
  int section = 0;
  for (;;) {
    const long got = ov_read(file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got < 0) {
      out.error = "corrupt Ogg Vorbis data";
      break;
    }
    const vorbis_info* now = ov_info(file, section);
    if (!now || now->channels != out.channels || now->rate != info->rate) {
      out.error = "chained streams with different formats";
      break;
    }
    const size_t count = static_cast<size_t>(got) / sizeof(int16_t);
    const size_t at = out.samples.size();
    if ((at + count) / static_cast<size_t>(out.channels) > static_cast<size_t>(maxFrames)) {
      out.error = "longer than the longest clip accepted";
      break;
    }
    out.samples.resize(at + count);
    std::memcpy(out.samples.data() + at, buffer, count * sizeof(int16_t));
  }
  return out;
}

}  // namespace engine::audio::detail
