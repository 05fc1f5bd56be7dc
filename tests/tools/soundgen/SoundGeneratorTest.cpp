// The committed clips are the generator's output: remaking one gives the
// file byte for byte. Only a short clip is remade here, to stay fast.

#include "SoundGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace grimsew::soundgen {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundGeneratorTest, RemakingAClipGivesTheCommittedFile) {
  const ClipRecipe* click = FindClip("ClickButton");
  ASSERT_NE(click, nullptr);
  const GeneratedClip made = GenerateClip(*click);
  ASSERT_TRUE(made.result.converged);
  const std::vector<uint8_t> committed =
      ReadFile(ClipFile(fs::path(GRIMSEW_SOURCE_DIR) / "assets/audio", *click));
  ASSERT_FALSE(committed.empty());
  // On a mismatch, run grimsew-soundgen and commit what it writes.
  EXPECT_TRUE(made.result.ogg == committed)
      << "made " << made.result.ogg.size() << " bytes, committed " << committed.size();
}

TEST(SoundGeneratorTest, TheTableNamesEverySoundOnceWithinItsLimits) {
  const auto& table = ClipTable();
  // The 23 sound identifiers, then the tension layer under the music.
  EXPECT_EQ(table.size(), 24u);
  EXPECT_EQ(table.back().name, "TensionBGM");
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(std::string(table[i].name));
    EXPECT_EQ(FindClip(table[i].name), &table[i]);
    // Music is stereo, every effect mono.
    EXPECT_TRUE(table[i].channels == 1 || table[i].name == "MainBGM" ||
                table[i].name == "TensionBGM");
    EXPECT_GT(table[i].maxSeconds, 0);
  }
  EXPECT_EQ(FindClip("NoSuchSound"), nullptr);
}

TEST(SoundGeneratorTest, TheLimiterHoldsPeaksUnderItsCeilingAndLeavesQuietPartsAlone) {
  // A quiet tone with one loud burst in the middle.
  std::vector<Buffer> channels(2, Buffer(Frames(1.0), 0.0));
  for (size_t i = 0; i < channels[0].size(); ++i) {
    const double t = Seconds(i);
    const double level = (t > 0.5 && t < 0.52) ? 1.6 : 0.1;
    channels[0][i] = level * std::sin(TAU * 440 * t);
    channels[1][i] = -channels[0][i];
  }
  const std::vector<Buffer> before = channels;
  const double reduction = Limit(channels, -3.0);
  EXPECT_GT(reduction, 3.0);
  const double ceiling = DbToGain(-3.0);
  for (const Buffer& c : channels)
    for (double s : c) ASSERT_LE(std::abs(s), ceiling + 1e-12);
  // Well before the burst nothing changed; well after it the gain is back.
  for (double t : {0.1, 0.4, 0.95}) {
    SCOPED_TRACE(t);
    const size_t i = Frames(t) + Frames(1.0 / 1760);  // a crest of the tone
    ASSERT_GT(std::abs(before[0][i]), 0.09);
    EXPECT_NEAR(channels[0][i] / before[0][i], 1.0, t < 0.5 ? 1e-12 : 0.01);
  }
}

TEST(SoundGeneratorTest, MasteringLandsOnTheLoudnessUnderTheCeiling) {
  Buffer tone(Frames(1.0));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.01 * std::sin(TAU * 1000 * Seconds(i));
  Fade(tone, 0.01, 0.01);
  const MasterResult r = Master({tone}, -18, 0.3f, 1, "tone");
  ASSERT_TRUE(r.converged);
  EXPECT_NEAR(r.measured.lufs, -18, LOUDNESS_TOLERANCE_LU);
  EXPECT_LE(r.measured.peakDb, PEAK_CEILING_DB);
  EXPECT_NEAR(r.measured.seconds, 1.0, 1e-9);
  // The same input gives the same bytes.
  EXPECT_TRUE(Master({tone}, -18, 0.3f, 1, "tone").ogg == r.ogg);
}

}  // namespace
}  // namespace grimsew::soundgen
