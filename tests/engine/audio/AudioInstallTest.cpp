#include "SoundFiles.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace audio_test {
namespace {

using namespace engine;
using namespace engine::audio;

std::shared_ptr<AudioClip> Tone(float seconds, int rate, int channels) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return AudioClip::Create("tone", std::move(samples), channels, rate);
}

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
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
  std::optional<std::string> _old;
};

class AudioInstallTest : public testing_support::EngineFixture {};

TEST_F(AudioInstallTest, HeadlessRunsUseTheNullBackend) {
  testing_support::LogCapture log;
  AudioSystem& audio = Install(Engine());
  EXPECT_STREQ(audio.backendName(), "null");
  EXPECT_EQ(&Install(Engine(), {.backend = engine::Backend::Sdl}), &audio);  // once per engine
  EXPECT_TRUE(log.Contains("headless"));
}

TEST_F(AudioInstallTest, NoDeviceFallsBackToSilenceWithAWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testing_support::LogCapture log;
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  EXPECT_STREQ(audio.backendName(), "null");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: no audio device"), 1);

  // The game goes on, silently, with the same bookkeeping.
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.1f, 8000, 1));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Step(12, 0.01);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioInstallTest, SdlMixerPlaysVoicesOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");
  EXPECT_TRUE(audio.hasDevice());

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  auto music = Tone(5.0f, 22050, 2);  // resampled to the device's rate
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  for (int i = 0; i < 24; ++i)
    source->PlayOneShot(Tone(5.0f, 8000, 1), 0.5f);  // more than the first channels
  EXPECT_EQ(audio.activeVoiceCount(), 25);
  Step(3, 0.01);
  EXPECT_EQ(audio.activeVoiceCount(), 25);
  source->SetVolume(0.3f);
  source->Pause();
  Step(2, 0.01);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(audio.activeVoiceCount(), 0);

  // A short clip ends when the mixer has played it.
  source->PlayOneShot(Tone(0.05f, 8000, 1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source->isPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Step(1, 0.01);
  }
  EXPECT_FALSE(source->isPlaying());
}

// The shortest Ogg Vorbis that is streamed: a 440 Hz tone of whole periods,
// so its last sample runs on into its first.
std::shared_ptr<AudioClip> StreamedTone(const ScratchFolder& dir, const std::string& name,
                                        int channels, int rate) {
  const auto path = dir / (name + ".ogg");
  WriteOggTone(path, channels, rate, static_cast<int>(AudioClip::STREAM_MIN_SECONDS * rate));
  auto clip = LoadAudioClip(path.string());
  if (clip && !clip->streamed()) return nullptr;
  return clip;
}

// What the device heard, from SDL's disk driver writing it as fast as the
// mixer makes it (device format: signed 16-bit stereo).
TEST_F(AudioInstallTest, StreamedMusicLoopsWithoutASeam) {
  ScratchFolder dir;
  const std::string heard = (dir / "heard.raw").string();
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", heard.c_str());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
  auto music = StreamedTone(dir, "music", 2, 22050);
  ASSERT_NE(music, nullptr);
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  // Two and a half passes of the music at the device's 48 kHz.
  const auto wanted = static_cast<std::uintmax_t>(2.5 * music->length() * 48000 * 2 * 2);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::error_code ec;
  while (std::filesystem::file_size(heard, ec) < wanted &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  audio.OnShutdown();  // closes the file

  std::ifstream in(heard, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), wanted);
  std::vector<int16_t> out(bytes.size() / sizeof(int16_t));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(int16_t));
  const size_t frames = out.size() / 2;
  size_t onset = 0;
  while (onset < frames && std::abs(out[onset * 2]) < 4000) ++onset;
  ASSERT_LT(onset, frames / 4) << "no tone was heard";
  const size_t end = onset + static_cast<size_t>(2.2 * music->length() * 48000);
  ASSERT_LT(end, frames);
  // A 0.5 tone at 440 Hz moves at most about 950 between samples at 48 kHz
  // (a little more through the codec). A block lost or repeated at the loop
  // jumps the phase, some thousands at once; a gap sits still.
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    int largestStep = 0, longestStill = 0, still = 0;
    for (size_t i = onset + 1; i < end; ++i) {
      const int now = out[i * 2 + static_cast<size_t>(c)];
      const int before = out[(i - 1) * 2 + static_cast<size_t>(c)];
      largestStep = std::max(largestStep, std::abs(now - before));
      still = std::abs(now) < 64 ? still + 1 : 0;
      longestStill = std::max(longestStill, still);
    }
    EXPECT_LT(largestStep, 2000);
    EXPECT_LT(longestStill, 4);
  }
}

// SDL_mixer has one music stream; a second long sound at once still plays,
// decoded whole, and the first keeps its stream.
TEST_F(AudioInstallTest, TwoStreamedClipsAtOnceBothPlay) {
  ScratchFolder dir;
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto music = StreamedTone(dir, "music", 2, 11025);
  auto ambience = StreamedTone(dir, "ambience", 1, 8000);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(ambience, nullptr);
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");
  testing_support::LogCapture log;

  auto* first = GameObject::Create("music")->AddComponent<AudioSource>();
  auto* second = GameObject::Create("ambience")->AddComponent<AudioSource>();
  first->SetClip(music);
  first->SetLoop(true);
  first->Play();
  second->SetClip(ambience);
  second->Play();
  first->SetVolume(0.4f);
  Step(3, 0.01);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Info, "decoded whole"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio:"), 0);

  first->Pause();
  Step(2, 0.01);
  EXPECT_FALSE(first->isPlaying());
  first->UnPause();
  Step(2, 0.01);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_NEAR(first->time(), 0.05f, 1e-3f);

  // Once the music stops, the other long sound plays on as before.
  first->Stop();
  second->Play();
  Step(1, 0.01);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Info, "decoded whole"), 1);
}

}  // namespace
}  // namespace audio_test
