// The clips the game ships, as the game itself loads them: format, length,
// peak, loudness (measured with libebur128), fades and the music's loop.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Velmo {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::audio::AudioClip;
using Enum::Sound;

struct Expected {
  Sound sound;
  int channels;
  double minSeconds;
  double maxSeconds;
  double lufs;
};

// Effects and music sit at about -16 LUFS; the button clicks are soft (a
// clip shorter than one 400 ms gating block is measured padded to it, so
// -22 there is about -16 over the click itself); the stings are louder.
const Expected EXPECTED[] = {
    {Sound::MainBGM, 2, 60.0, 120.0, -16},
    {Sound::ClickButton, 1, 0.02, 0.15, -22},
    {Sound::CloseButton, 1, 0.02, 0.15, -22},
    {Sound::OpeningClosingStorySFX, 1, 2.0, 8.0, -16},
    {Sound::BridgingStorySFX, 1, 2.0, 8.0, -16},
    {Sound::SewingSFX, 1, 0.1, 1.0, -16},
    {Sound::SewStringSFX, 1, 0.2, 1.5, -16},
    {Sound::AngryBarAlteredMimicSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarMissingMarionetteSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarSuicideDollSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarSilentDollSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarWaxDollSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarCarpenterDollSFX, 1, 0.3, 1.5, -16},
    {Sound::AngryBarSiameseTwinsDollSFX, 1, 0.3, 1.5, -16},
    {Sound::JumpscareAlteredMimicSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareMissingMarionetteSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareSuicideDollSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareSilentDollSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareWaxDollSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareCarpenterDollSFX, 1, 0.5, 2.5, -14},
    {Sound::JumpscareSiameseTwinsDollSFX, 1, 0.5, 2.5, -14},
    {Sound::SuccessEffectSFX, 1, 0.3, 2.0, -16},
    {Sound::FailEffectSFX, 1, 0.3, 2.0, -16},
};

constexpr double PEAK_CEILING_DBFS = -1.0;
constexpr double LOUDNESS_TOLERANCE_LU = 2.0;
constexpr double GATING_BLOCK_SECONDS = 0.4;
// What a fade leaves at the very edge of a clip: far below hearing a click.
constexpr int EDGE_LIMIT = 100;  // of 32768, about -50 dBFS
constexpr uintmax_t SIZE_BUDGET_BYTES = 3 * 1024 * 1024;

// Every sample of a clip, streamed or not, as a player would hear it.
struct Heard {
  explicit Heard(const AudioClip& c) : clip(c), samples(c.DecodeAll()) {}
  const AudioClip& clip;
  std::vector<int16_t> samples;
};

double PeakDbfs(const Heard& heard) {
  int peak = 0;
  for (int16_t s : heard.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

double IntegratedLufs(const Heard& heard) {
  const AudioClip& clip = heard.clip;
  const auto channels = static_cast<unsigned>(clip.channels());
  ebur128_state* st =
      ebur128_init(channels, static_cast<unsigned long>(clip.frequency()), EBUR128_MODE_I);
  if (!st) return std::numeric_limits<double>::quiet_NaN();
  const auto frames = static_cast<size_t>(clip.samples());
  ebur128_add_frames_short(st, heard.samples.data(), frames);
  const auto block = static_cast<size_t>(std::ceil(GATING_BLOCK_SECONDS * clip.frequency()));
  if (frames < block) {
    const std::vector<int16_t> silence((block - frames) * channels, 0);
    ebur128_add_frames_short(st, silence.data(), block - frames);
  }
  double lufs = std::numeric_limits<double>::quiet_NaN();
  if (ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS)
    lufs = std::numeric_limits<double>::quiet_NaN();
  ebur128_destroy(&st);
  return lufs;
}

int Sample(const Heard& heard, int64_t frame, int channel) {
  return heard.samples[static_cast<size_t>(frame * heard.clip.channels() + channel)];
}

/// The shipped assets, loaded by the game's audio manager.
class ShippedSoundsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    engine::runtime::RegisterAssetLoaders();
    engine::audio::Install(Engine());
    engine::Resources::SetAssetsRoot(fs::path(GRIMSEW_SOURCE_DIR) / "assets");
    _audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    _audio->LoadAsset();
  }

  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::SetAssetsRoot({});
  }

  testing_support::LogCapture _log;
  AudioManager* _audio = nullptr;
};

TEST_F(ShippedSoundsTest, EverySoundHasAClipAndNoneIsMissing) {
  std::set<Sound> listed;
  for (const Expected& e : EXPECTED) listed.insert(e.sound);
  EXPECT_EQ(static_cast<int32_t>(listed.size()), Enum::SOUND_COUNT);
  for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i)
    EXPECT_NE(_audio->GetClip(static_cast<Sound>(i)), nullptr) << Enum::Name(static_cast<Sound>(i));
  EXPECT_EQ(_log.Count(LogLevel::Warning, "Audio/"), 0);
}

TEST_F(ShippedSoundsTest, EveryClipHasItsFormatLengthPeakAndLoudness) {
  for (const Expected& e : EXPECTED) {
    SCOPED_TRACE(Enum::Name(e.sound));
    const std::shared_ptr<AudioClip> clip = _audio->GetClip(e.sound);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), e.channels);
    EXPECT_TRUE(clip->frequency() == 44100 || clip->frequency() == 48000) << clip->frequency();
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    const Heard heard(*clip);
    ASSERT_EQ(heard.samples.size(), static_cast<size_t>(clip->samples() * clip->channels()));
    EXPECT_LE(PeakDbfs(heard), PEAK_CEILING_DBFS);
    EXPECT_NEAR(IntegratedLufs(heard), e.lufs, LOUDNESS_TOLERANCE_LU);
  }
}

TEST_F(ShippedSoundsTest, EffectsFadeInAndOutSoNothingClicks) {
  for (const Expected& e : EXPECTED) {
    if (e.sound == Sound::MainBGM) continue;  // a loop: its ends meet instead
    SCOPED_TRACE(Enum::Name(e.sound));
    const std::shared_ptr<AudioClip> clip = _audio->GetClip(e.sound);
    ASSERT_NE(clip, nullptr);
    ASSERT_GT(clip->samples(), 0);
    const Heard heard(*clip);
    ASSERT_EQ(heard.samples.size(), static_cast<size_t>(clip->samples() * clip->channels()));
    for (int c = 0; c < clip->channels(); ++c) {
      EXPECT_LE(std::abs(Sample(heard, 0, c)), EDGE_LIMIT);
      EXPECT_LE(std::abs(Sample(heard, clip->samples() - 1, c)), EDGE_LIMIT);
    }
  }
}

TEST_F(ShippedSoundsTest, MusicLoopsWithoutAJump) {
  const std::shared_ptr<AudioClip> music = _audio->GetClip(Sound::MainBGM);
  ASSERT_NE(music, nullptr);
  const int64_t frames = music->samples();
  ASSERT_GT(frames, 2);
  const Heard heard(*music);
  ASSERT_EQ(heard.samples.size(), static_cast<size_t>(frames * music->channels()));
  for (int c = 0; c < music->channels(); ++c) {
    SCOPED_TRACE(c);
    // The step from the last sample back to the first is no bigger than the
    // steps the music takes anywhere else (its 99th percentile).
    std::vector<int> steps;
    steps.reserve(static_cast<size_t>(frames));
    for (int64_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(Sample(heard, i, c) - Sample(heard, i - 1, c)));
    std::nth_element(steps.begin(), steps.begin() + static_cast<ptrdiff_t>(steps.size() * 99 / 100),
                     steps.end());
    const int usual = steps[steps.size() * 99 / 100];
    const int seam = std::abs(Sample(heard, 0, c) - Sample(heard, frames - 1, c));
    EXPECT_LE(seam, usual);
    EXPECT_GT(usual, 0);
    // And the first time it starts, from silence, it starts near silence
    // (the codec's own noise is about this large).
    EXPECT_LE(std::abs(Sample(heard, 0, c)), 2 * EDGE_LIMIT);
  }
}

// A minute and more of stereo music decoded at start-up is tens of
// megabytes and most of the start-up's time; it plays from its file instead.
TEST_F(ShippedSoundsTest, TheMusicIsStreamedFromItsFileAndTheEffectsAreDecoded) {
  for (const Expected& e : EXPECTED) {
    SCOPED_TRACE(Enum::Name(e.sound));
    const std::shared_ptr<AudioClip> clip = _audio->GetClip(e.sound);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->streamed(), e.sound == Sound::MainBGM);
  }
  const std::shared_ptr<AudioClip> music = _audio->GetClip(Sound::MainBGM);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->heldBytes(),
            fs::file_size(fs::path(GRIMSEW_SOURCE_DIR) / "assets/audio/MainBGM.ogg"));
}

// The layer the game raises under the music with a doll's anger: made and
// mastered like the music, a loop without a seam, played from its file.
TEST_F(ShippedSoundsTest, TheTensionLayerIsAStreamedSeamlessLoopMasteredLikeTheMusic) {
  const auto tension = engine::Resources::Load<AudioClip>(AudioManager::TENSION_CLIP);
  ASSERT_NE(tension, nullptr);
  EXPECT_EQ(tension->channels(), 2);
  EXPECT_GE(tension->length(), 20.0);
  EXPECT_LE(tension->length(), 40.0);
  EXPECT_TRUE(tension->streamed());
  const Heard heard(*tension);
  const int64_t frames = tension->samples();
  ASSERT_EQ(heard.samples.size(), static_cast<size_t>(frames * tension->channels()));
  EXPECT_LE(PeakDbfs(heard), PEAK_CEILING_DBFS);
  EXPECT_NEAR(IntegratedLufs(heard), -16, LOUDNESS_TOLERANCE_LU);
  for (int c = 0; c < tension->channels(); ++c) {
    SCOPED_TRACE(c);
    std::vector<int> steps;
    steps.reserve(static_cast<size_t>(frames));
    for (int64_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(Sample(heard, i, c) - Sample(heard, i - 1, c)));
    std::nth_element(steps.begin(), steps.begin() + static_cast<ptrdiff_t>(steps.size() * 99 / 100),
                     steps.end());
    const int usual = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(Sample(heard, 0, c) - Sample(heard, frames - 1, c)), usual);
    EXPECT_LE(std::abs(Sample(heard, 0, c)), 2 * EDGE_LIMIT);
  }
  EXPECT_EQ(_log.Count(LogLevel::Warning, "Audio/"), 0);
}

TEST_F(ShippedSoundsTest, AllClipsTogetherStayWithinTheSizeBudget) {
  uintmax_t total = 0;
  for (const Expected& e : EXPECTED) {
    const fs::path file =
        fs::path(GRIMSEW_SOURCE_DIR) / "assets/audio" / (std::string(Enum::Name(e.sound)) + ".ogg");
    ASSERT_TRUE(fs::exists(file)) << file;
    total += fs::file_size(file);
  }
  total += fs::file_size(fs::path(GRIMSEW_SOURCE_DIR) / "assets/audio/TensionBGM.ogg");
  EXPECT_LE(total, SIZE_BUDGET_BYTES);
}

}  // namespace
}  // namespace Velmo
