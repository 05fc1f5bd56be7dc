/*
 * Drives an AudioSource against an audio system that has no device and checks only the
 * bookkeeping: which voices are live, where they stand in their clip and how loud they are. The
 * fixture installs the system and makes one source, named "speaker", with a two-second clip. Tests
 * start or change sound on the source, advance the engine with Seconds, then read back either the
 * source itself or a snapshot of the system's voices. A source can own one main voice, started by
 * Play, beside any number of overlapping one-shots, so many tests count the two kinds apart.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace audio_test {
namespace {

using namespace engine;
using namespace engine::audio;

// Frames of 1/100 s keep the arithmetic exact enough to compare positions.
constexpr double DT = 0.01;

// The vector's samples start at zero, one per frame as the clip is mono, so the length is just
// seconds times rate: 0.5 s at 1000 Hz makes 500 frames.
std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds, int rate = 1000) {
  return AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(seconds * rate)), 1,
                           rate);
}

class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  // The clips declared below have their initializers run before this constructor's body, so music
  // already exists when SetClip takes it.
  AudioSourceTest() : audio(Install(Engine())) {
    GameObject* go = GameObject::Create("speaker");
    source = go->AddComponent<AudioSource>();
    source->SetClip(music);
  }

  void Seconds(double s) { StepSeconds(s, DT); }
  // Takes a fresh snapshot at each call, so a test calls it again after a change instead of
  // keeping an old list.
  std::vector<VoiceInfo> Voices() const {
    std::vector<VoiceInfo> out;
    audio.GetVoices(out);
    return out;
  }
  // Leaves the main voice out, which lets a test compare it with activeVoiceCount to see whether
  // the main voice is still there.
  int OneShots() const {
    int n = 0;
    for (const VoiceInfo& v : Voices()) n += v.oneShot ? 1 : 0;
    return n;
  }

  AudioSystem& audio;
  std::shared_ptr<AudioClip> music = Silence("music", 2.0f);
  std::shared_ptr<AudioClip> click = Silence("click", 0.5f);
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, NullBackendWithoutDevice) {
  EXPECT_STREQ(audio.backendName(), "null");
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(AudioSystem::Current(), &audio);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsEveryVoice) {
  source->Play();
  source->PlayOneShot(click);
  Seconds(0.1);
  source->PlayOneShot(click, 0.5f);
  // The main voice and two clicks: the first click is only 0.1 s into its 0.5 s when the second
  // starts, and must not be replaced by it.
  EXPECT_EQ(audio.activeVoiceCount(), 3);
  EXPECT_EQ(OneShots(), 2);
  EXPECT_TRUE(source->isPlaying());

  // Stop reaches the one-shots too, unlike SetClip, which ends the main voice alone.
  source->Stop();
  EXPECT_EQ(audio.activeVoiceCount(), 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, EachOneShotPlaysToItsOwnEnd) {
  // The clicks cover 0 to 0.5 s and 0.25 to 0.75 s. The checks come at 0.55 and 0.8 s, five steps
  // past each end, so the rounding of summed steps cannot decide the result.
  source->PlayOneShot(click);
  Seconds(0.25);
  source->PlayOneShot(click);
  Seconds(0.3);  // the first ended at 0.5
  EXPECT_EQ(OneShots(), 1);
  // Play was not called here: a live one-shot is enough for the source to count as playing.
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.25);  // the second at 0.75
  EXPECT_EQ(OneShots(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLeavesOneShots) {
  source->Play();
  source->PlayOneShot(click);
  Seconds(0.3);
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  // Still two voices: the second Play replaced the main voice instead of adding one, and the click
  // has 0.2 s left.
  EXPECT_EQ(audio.activeVoiceCount(), 2);
  EXPECT_EQ(OneShots(), 1);
  Seconds(0.1);
  EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionUntilUnPause) {
  source->Play();
  source->PlayOneShot(click);
  Seconds(0.25);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Far longer than the 0.25 s the click had left, so it can only survive this by being held.
  Seconds(1.0);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  EXPECT_EQ(OneShots(), 1);  // held, not ended

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // One step more than the click's remaining 0.25 s, which takes it past its end, while the
  // two-second main clip goes on to 0.51.
  Seconds(0.26);
  EXPECT_NEAR(source->time(), 0.51f, 1e-4f);
  EXPECT_EQ(OneShots(), 0);  // the one-shot went on from 0.25 to its end
}

TEST_F(AudioSourceTest, ANonLoopingClipEnds) {
  source->SetClip(click);
  source->Play();
  // 0.45 s lies inside the 0.5 s clip and the next 0.1 s crosses its end. The position then reads
  // 0, as it does after Stop.
  Seconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsUntilLoopIsSwitchedOff) {
  source->SetClip(click);
  source->SetLoop(true);
  source->Play();
  // Two whole passes of 0.5 s and 0.2 s of the third.
  Seconds(1.2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_TRUE(Voices()[0].loop);

  source->SetLoop(false);  // the current pass is the last
  // The third pass continues from 0.2 to 0.45 s; the next 0.1 s would reach 0.55, so the voice
  // ends instead of wrapping.
  Seconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

// Music is streamed from its file instead of held decoded; without a device
// the engine's bookkeeping must not tell the two apart.
TEST_F(AudioSourceTest, AStreamedClipKeepsTheStateOfADecodedOne) {
  // Both clips are 500 frames at 1000 Hz. The streamed one holds just the four bytes that open an
  // Ogg page, so its length and position have to come from the numbers given here, not from
  // decoded sound.
  const std::shared_ptr<AudioClip> clips[] = {
      Silence("decoded", 0.5f),
      AudioClip::CreateStreamed("streamed", {'O', 'g', 'g', 'S'}, 1, 1000, 500),
  };
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->name());
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    Seconds(1.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->Pause();
    Seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    // Play resumes at 0.2 s, so the checks fall at 0.45 and 0.55 s of the last pass. The voice
    // must be gone by then, as the next clip uses the same source.
    source->UnPause();
    source->SetLoop(false);  // the current pass is the last
    Seconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 0);
  }
}

TEST_F(AudioSourceTest, AudioIgnoresTheGameTimeScale) {
  // A scale of 0 stops game time, so the position can only advance if voices follow unscaled time.
  Time::SetTimeScale(0);
  source->Play();
  Seconds(0.5);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesPlayingVoices) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  };
  // NaN compares false with both bounds, so a clamp built from comparisons alone may let it
  // through; here it has to become 0.
  const Case cases[] = {{0.5f, 0.5f}, {-1, 0},  {2, 1},
                        {0, 0},       {1, 1},   {std::numeric_limits<float>::quiet_NaN(), 0},
                        {inf, 1},     {-inf, 0}};
  for (const Case& c : cases) {
    source->SetVolume(c.in);
    EXPECT_FLOAT_EQ(source->volume(), c.out) << c.in;
  }

  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot(click, 0.5f);
  auto volumes = [&] {
    std::vector<float> out;
    for (const VoiceInfo& v : Voices()) out.push_back(v.volume);
    return out;
  };
  // The list runs in starting order, main voice first. A one-shot's volume is its scale times the
  // source's volume: 0.5 * 0.8 = 0.4. Halving a float is exact, so the lists can be compared
  // without a tolerance.
  EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f}));
  source->SetVolume(0.5f);
  EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}));
  source->SetMute(true);
  EXPECT_EQ(volumes(), (std::vector<float>{0, 0}));
  EXPECT_TRUE(source->isPlaying());  // muted voices go on
  source->SetMute(false);
  audio.SetMasterVolume(0.5f);
  // The master volume multiplies in last: 0.5 * 0.5 = 0.25 for the main voice, and half of that
  // for the click.
  EXPECT_EQ(volumes(), (std::vector<float>{0.25f, 0.125f}));

  source->PlayOneShot(click, 3);  // the scale is clamped too
  // The newest voice is at the back. A scale of 3 counts as 1, giving 0.25 rather than 0.75.
  EXPECT_FLOAT_EQ(volumes().back(), 0.25f);
}

TEST_F(AudioSourceTest, LeavingTheWorldStopsEveryVoice) {
  enum class How { Disable, Deactivate, DeactivateParent, Destroy };
  for (How how : {How::Disable, How::Deactivate, How::DeactivateParent, How::Destroy}) {
    // Each round builds its own pair of objects, so one way of leaving cannot affect the next. The
    // fixture's source stays silent, which makes the expected count exactly 2.
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("jukebox", parent->transform());
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(music);
    s->Play();
    s->PlayOneShot(click);
    ASSERT_EQ(audio.activeVoiceCount(), 2);
    switch (how) {
      case How::Disable:
        s->SetEnabled(false);
        break;
      case How::Deactivate:
        go->SetActive(false);
        break;
      case How::DeactivateParent:
        parent->SetActive(false);
        break;
      case How::Destroy:
        Destroy(go);
        // Carries out the pending destruction now, so the count can be read without stepping a
        // frame.
        World().FlushDestroyed();
        break;
    }
    EXPECT_EQ(audio.activeVoiceCount(), 0) << static_cast<int>(how);
    DestroyImmediate(parent);
  }
}

TEST_F(AudioSourceTest, PlayOnAwakeIsOffByDefaultAndPlaysAtEachEnable) {
  EXPECT_FALSE(source->playOnAwake());
  EXPECT_FALSE(source->isPlaying());

  GameObject* go = GameObject::Create("radio");
  // Inactive before the component is added, so that the clip and the flag are in place when the
  // first enable comes.
  go->SetActive(false);
  auto* radio = go->AddComponent<AudioSource>();
  radio->SetClip(music);
  radio->SetPlayOnAwake(true);
  EXPECT_FALSE(radio->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(radio->isPlaying());
  Seconds(0.5);
  go->SetActive(false);
  go->SetActive(true);
  // Half a second had been played: enabling again starts from the beginning and does not resume.
  EXPECT_FLOAT_EQ(radio->time(), 0.0f);
  EXPECT_TRUE(radio->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainVoiceOnly) {
  source->Play();
  source->PlayOneShot(click);
  source->SetClip(music);  // the same clip changes nothing
  EXPECT_EQ(audio.activeVoiceCount(), 2);
  source->SetClip(Silence("other", 1.0f));
  EXPECT_EQ(audio.activeVoiceCount(), 1);
  EXPECT_EQ(OneShots(), 1);
}

TEST_F(AudioSourceTest, WhatCannotPlaySaysSo) {
  testing_support::LogCapture log;
  source->SetClip(nullptr);
  source->Play();  // nothing to play, nothing to say
  EXPECT_EQ(audio.activeVoiceCount(), 0);
  EXPECT_TRUE(log.Lines().empty());

  source->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "one-shot on 'speaker' without a clip"), 1);

  source->SetClip(music);
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(click);
  // Two warnings, one from Play and one from PlayOneShot; neither call may start a voice.
  EXPECT_EQ(log.Count(LogLevel::Warning, "disabled audio source of 'speaker'"), 2);
  EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SystemPauseHoldsEveryVoiceAndKeepsOwnPauses) {
  source->Play();
  Seconds(0.2);
  audio.SetPaused(true);
  Seconds(1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  // Paused on its own while the system is paused as well. The two holds are separate, so the
  // position stays at 0.2 until both are lifted and only then moves on to 0.4.
  source->Pause();
  audio.SetPaused(false);
  Seconds(0.2);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);  // its own pause still holds it
  source->UnPause();
  Seconds(0.2);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourceTest, VoicesGrowBeyondTheFirstBatch) {
  // Started in the same frame, so all 40 have to be live together; none may be dropped or take
  // another's place. At 0.6 s each is past its 0.5 s end.
  for (int i = 0; i < 40; ++i) source->PlayOneShot(click);
  EXPECT_EQ(OneShots(), 40);
  Seconds(0.6);
  EXPECT_EQ(audio.activeVoiceCount(), 0);
}

}  // namespace
}  // namespace audio_test
