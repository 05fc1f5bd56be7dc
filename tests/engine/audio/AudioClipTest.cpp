/*
 * Tests how sound files become clips and how a long clip's Ogg Vorbis data is read back. Most
 * tests write a small file into a scratch folder, load it with LoadAudioClip and compare the
 * clip's format, length and samples with what was written. Short sounds are expected as decoded
 * samples, long Ogg Vorbis as its encoded bytes, and the block reader is checked against a whole
 * decode. The remaining tests cover input that must give no clip, with the single warning expected
 * for a missing or undecodable file.
 */
#include "SoundFiles.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace audio_test {
namespace {

using engine::audio::AudioClip;
using engine::audio::LoadAudioClip;

TEST(AudioClipTest, DecodesWavFormats) {
  ScratchFolder dir;
  struct Case {
    const char* file;
    int channels, rate, bits;
    std::vector<uint8_t> data;
    std::vector<int16_t> expected;
    int tolerance;  // an 8-bit step may round either way
  };
  // Samples in the 16-bit rows are little-endian byte pairs, so 0x34, 0x12 reads back as 0x1234.
  // An 8-bit value becomes (value - 128) * 256: 255 gives 32512 and 0 gives -32768.
  const Case cases[] = {
      {"mono16.wav",
       1,
       8000,
       16,
       {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12},
       {0, 32767, -32768, 0x1234},
       0},
      {"stereo16.wav",
       2,
       22050,
       16,
       {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0xFE, 0xFF},
       {1, -1, 2, -2},
       0},
      // 8-bit WAV is unsigned around 128.
      {"mono8.wav", 1, 11025, 8, {128, 255, 0, 128}, {0, 127 * 256, -128 * 256, 0}, 1},
  };
  for (const Case& c : cases) {
    WriteWav(dir / c.file, c.channels, c.rate, c.bits, c.data);
    auto clip = LoadAudioClip((dir / c.file).string());
    ASSERT_NE(clip, nullptr) << c.file;
    // The clip is named after its file without folder or extension: dropping four characters turns
    // "mono16.wav" into "mono16".
    EXPECT_EQ(clip->name(), std::string(c.file).substr(0, std::string(c.file).size() - 4));
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(clip->frequency(), c.rate) << c.file;
    // samples() counts frames, not single values: the four values of stereo16.wav make two frames.
    EXPECT_EQ(clip->samples(), static_cast<int64_t>(c.expected.size()) / c.channels) << c.file;
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->samples()) / c.rate) << c.file;
    // Must stop the test on a mismatch, because the loop below indexes the clip's data by the
    // expected size.
    ASSERT_EQ(clip->data().size(), c.expected.size()) << c.file;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(clip->data()[i], c.expected[i], c.tolerance) << c.file << " sample " << i;
  }
}

TEST(AudioClipTest, LengthOfALongerWav) {
  ScratchFolder dir;
  WriteWav(dir / "half.wav", 1, 8000, 16, std::vector<uint8_t>(8000, 0));  // 4000 frames
  auto clip = LoadAudioClip((dir / "half.wav").string());
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClipTest, DecodesOggVorbis) {
  ScratchFolder dir;
  WriteOggTone(dir / "tone.ogg", 2, 22050, 11025);
  auto clip = LoadAudioClip((dir / "tone.ogg").string());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // A tone at half of full scale peaks near 16384. The wide bounds leave room for the lossy codec,
  // yet still catch silence or a wrong scale.
  int peak = 0;
  for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 8000);  // a 0.5 tone, not silence
  EXPECT_LT(peak, 24000);
}

// Long sounds stay encoded until they play; their length is known at once.
TEST(AudioClipTest, LongOggVorbisIsStreamedAndShortIsDecoded) {
  ScratchFolder dir;
  constexpr int RATE = 8000;
  // The shortest length in frames that is streamed. The two cases sit one frame apart on either
  // side of the limit, which pins down that a clip of exactly this length is already streamed.
  const auto threshold = static_cast<int>(AudioClip::STREAM_MIN_SECONDS * RATE);
  struct Case {
    const char* file;
    int frames;
    bool streamed;
  };
  const Case cases[] = {
      {"just-short.ogg", threshold - 1, false},
      {"just-long.ogg", threshold, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = dir / c.file;
    WriteOggTone(path, 1, RATE, c.frames);
    auto clip = LoadAudioClip(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->streamed(), c.streamed);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), RATE);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / RATE);
    const auto fileBytes = static_cast<size_t>(std::filesystem::file_size(path));
    // A streamed clip holds just the bytes of its file, a decoded one just its samples at two
    // bytes each, so a clip never carries both forms.
    if (c.streamed) {
      EXPECT_TRUE(clip->data().empty());
      EXPECT_EQ(clip->encoded().size(), fileBytes);
      EXPECT_EQ(clip->heldBytes(), fileBytes);
    } else {
      EXPECT_TRUE(clip->encoded().empty());
      EXPECT_EQ(clip->heldBytes(), static_cast<size_t>(c.frames) * sizeof(int16_t));
    }
    // Both forms decode to the same tone.
    const std::vector<int16_t> all = clip->DecodeAll();
    ASSERT_EQ(all.size(), static_cast<size_t>(c.frames));
    int peak = 0;
    for (int16_t s : all) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 24000);
  }
}

// What a voice streaming a clip reads as it plays: block by block the very
// samples of a whole decode, and after a rewind the same again from the first
// sample, so a loop made by rewinding has no seam.
TEST(AudioClipTest, OggVorbisReaderReadsInBlocksAndRewindsToTheFirstSample) {
  ScratchFolder dir;
  // An odd frame count that blocks of 150 stereo frames don't divide: 60 full blocks cover 9000
  // frames and leave one over, so a short last read is tested too.
  WriteOggTone(dir / "tone.ogg", 2, 8000, 9001);
  std::ifstream in(dir / "tone.ogg", std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  const engine::audio::detail::DecodedAudio whole = engine::audio::detail::DecodeOggVorbis(file);
  ASSERT_EQ(whole.error, "");
  ASSERT_EQ(whole.samples.size(), 9001u * 2u);

  engine::audio::detail::OggVorbisReader reader(file);
  ASSERT_EQ(reader.error(), "");
  EXPECT_EQ(reader.channels(), 2);
  EXPECT_EQ(reader.frequency(), 8000);
  EXPECT_EQ(reader.frames(), 9001);
  // The second pass reads what Rewind left behind, so a decoder that kept old state or skipped a
  // sample would differ from the whole decode here.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::vector<int16_t> read;
    int16_t block[300];
    // Read counts single values, not frames, and returns 0 at the end. An error is -1, which
    // enters the body and fails the first assertion there instead of passing for the end.
    for (long got; (got = reader.Read(block, std::size(block))) != 0;) {
      ASSERT_GT(got, 0);
      ASSERT_EQ(got % 2, 0);  // whole frames
      read.insert(read.end(), block, block + got);
    }
    EXPECT_EQ(read, whole.samples);
    EXPECT_EQ(reader.Read(block, std::size(block)), 0);  // stays at the end
    ASSERT_TRUE(reader.Rewind());
  }

  // Twenty bytes are less than one Ogg page header, so opening fails. The reader can still be
  // called afterwards: each call reports failure through its return value.
  const std::vector<uint8_t> cut(file.begin(), file.begin() + 20);
  engine::audio::detail::OggVorbisReader broken(cut);
  EXPECT_EQ(broken.error(), "not a valid Ogg Vorbis stream");
  int16_t block[16];
  EXPECT_EQ(broken.Read(block, std::size(block)), -1);
  EXPECT_FALSE(broken.Rewind());
  EXPECT_EQ(broken.frames(), -1);
}

TEST(AudioClipTest, MissingFileWarnsAndGivesNothing) {
  testing_support::LogCapture log;
  EXPECT_EQ(LoadAudioClip("assets/audio/test/no-such-sound.ogg"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "Audio clip 'assets/audio/test/no-such-sound.ogg' not found"),
            1);
}

TEST(AudioClipTest, UndecodableFilesWarnAndGiveNothing) {
  ScratchFolder dir;
  struct Case {
    const char* file;
    std::string bytes;
  };
  // The explicit lengths keep the zero bytes inside the literals. Without them the string would
  // end at the first zero, leaving only "OggS" of the last one.
  const Case cases[] = {
      {"empty.wav", ""},
      {"text.ogg", "this is not a sound at all"},
      {"cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
      {"broken.ogg", std::string("OggS\0\x02\0\0\0\0\0\0\0\0garbage garbage garbage", 37)},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / c.file, c.bytes);
    // A new capture for each file, so the count of one below belongs to this load alone.
    testing_support::LogCapture log;
    const std::string path = (dir / c.file).string();
    EXPECT_EQ(LoadAudioClip(path), nullptr) << c.file;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Audio clip '" + path + "' cannot be decoded"),
              1)
        << c.file;
  }
}

TEST(AudioClipTest, CreateRefusesAFormatWithoutChannels) {
  // Frame count and length are quotients by channels and rate, so a zero in either gives no clip.
  EXPECT_EQ(engine::audio::AudioClip::Create("x", {1, 2}, 0, 8000), nullptr);
  EXPECT_EQ(engine::audio::AudioClip::Create("x", {1, 2}, 1, 0), nullptr);
  auto odd = engine::audio::AudioClip::Create("x", {1, 2, 3}, 2, 8000);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->samples(), 1);  // a trailing half frame is dropped
}

}  // namespace
}  // namespace audio_test
