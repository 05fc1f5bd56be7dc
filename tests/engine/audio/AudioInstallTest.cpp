/*
 * Checks which audio backend Install chooses and that sources behave alike on each. A headless
 * run, or one without a usable device, gets the null backend, and the dummy SDL driver exercises
 * the real mixer without a speaker. The driver is chosen through an environment variable, which
 * must be set before Install is called.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace audio_test {
namespace {

using namespace engine;
using namespace engine::audio;

std::shared_ptr<AudioClip> Tone(float seconds, int rate, int channels) {
  // One value per channel and frame: 0.1 s at 8000 in mono is 800 values. The sine runs straight
  // through the interleaved values, at roughly a quarter of full scale.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return AudioClip::Create("tone", std::move(samples), channels, rate);
}

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name.c_str(), _old->c_str(), 1);
    else
      unsetenv(_name.c_str());
  }

 private:
  std::string _name;
  // Empty when the variable was not set at all, in which case the destructor removes it instead of
  // setting it to an empty value.
  std::optional<std::string> _old;
};

class AudioInstallTest : public testing_support::EngineFixture {};

TEST_F(AudioInstallTest, HeadlessRunsUseTheNullBackend) {
  testing_support::LogCapture log;
  AudioSystem& audio = Install(Engine(), true);
  EXPECT_STREQ(audio.backendName(), "null");
  // The second call asks for a device but gets the existing system back, so the first choice
  // stands.
  EXPECT_EQ(&Install(Engine(), false), &audio);  // once per engine
  EXPECT_TRUE(log.Contains("headless"));
}

TEST_F(AudioInstallTest, NoDeviceFallsBackToSilenceWithAWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testing_support::LogCapture log;
  AudioSystem& audio = Install(Engine(), false);
  EXPECT_STREQ(audio.backendName(), "null");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: no audio device"), 1);

  // The game goes on, silently, with the same bookkeeping.
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.1f, 8000, 1));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Twelve frames of 0.01 s pass the end of the 0.1 s clip, so the source stops even though
  // nothing is heard.
  Step(12, 0.01);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioInstallTest, SdlMixerPlaysVoicesOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioSystem& audio = Install(Engine(), false);
  ASSERT_STREQ(audio.backendName(), "sdl");
  EXPECT_TRUE(audio.hasDevice());

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  auto music = Tone(5.0f, 22050, 2);  // resampled to the device's rate
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  for (int i = 0; i < 24; ++i)
    source->PlayOneShot(Tone(5.0f, 8000, 1), 0.5f);  // more than the first channels
  // The looping music and 24 one-shots make 25 voices.
  EXPECT_EQ(audio.activeVoiceCount(), 25);
  Step(3, 0.01);
  EXPECT_EQ(audio.activeVoiceCount(), 25);
  source->SetVolume(0.3f);
  source->Pause();
  Step(2, 0.01);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // Stop ends the one-shots as well as the music, hence zero voices.
  source->Stop();
  EXPECT_EQ(audio.activeVoiceCount(), 0);

  // A short clip ends when the mixer has played it.
  source->PlayOneShot(Tone(0.05f, 8000, 1));
  // The mixer plays in real time, so stepping frames alone is not enough. The loop sleeps between
  // steps and gives up after five seconds instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source->isPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Step(1, 0.01);
  }
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace audio_test
