/*
 * Writes the sound files that audio tests read, and the temporary folder they live in. WAV files
 * are assembled byte by byte in a string and written in one go, while Ogg files are streamed page
 * by page through the Vorbis encoder. Failures are reported through fatal gtest assertions, which
 * return from the helper but not from the test that called it.
 */
#include "SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

namespace audio_test {
namespace {
// Low byte first, as RIFF requires on whatever machine this runs: 0x1234 is written as 34 12.
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}
}  // namespace

ScratchFolder::ScratchFolder() {
  // Two random draws in the name keep test processes that run at the same time out of each other's
  // folders.
  std::random_device rd;
  _path = std::filesystem::temp_directory_path() /
          ("grimsew-audio-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(_path);
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

void WriteWav(const std::filesystem::path& path, int channels, int rate, int bits,
              const std::vector<uint8_t>& data) {
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. With 100 bytes of samples it is 136.
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // integer PCM
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
  Put32(s, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(s, static_cast<uint16_t>(channels * bits / 8));
  Put16(s, static_cast<uint16_t>(bits));
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  s.append(data.begin(), data.end());
  WriteBytes(path, s);
}

void WriteOggTone(const std::filesystem::path& path, int channels, int rate, int frames) {
  std::ofstream out(path, std::ios::binary);
  auto writePage = [&out](const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  vorbis_info info;
  vorbis_info_init(&info);
  ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.1f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial number tells logical streams apart; this file has just one, so the value is
  // arbitrary.
  ogg_stream_init(&stream, 7);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the three headers out now, so that audio data begins on a fresh page as Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // Moves whatever the encoder has ready through block, packet and page. Pageout emits full pages
  // only, so a remainder stays in the stream until the last flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
      }
    }
  };
  constexpr int CHUNK = 1024;
  for (int at = 0; at < frames; at += CHUNK) {
    const int n = std::min(CHUNK, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    // The phase comes from at + i, not i, so the tone runs on smoothly from one chunk to the next.
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] =
            0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(at + i) / rate);
    vorbis_analysis_wrote(&dsp, n);
    drain();
  }
  // Zero frames marks the end of the stream; the drain after it collects the final packets.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  ASSERT_TRUE(out.good());
}

}  // namespace audio_test
