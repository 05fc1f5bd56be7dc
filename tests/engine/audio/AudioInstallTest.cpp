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
  EXPECT_GT(audio.heldBytes(), 0u);  // the tones, converted for the device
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

// What the device hears, from SDL's disk driver writing it to a file as fast
// as the mixer makes it (device format: signed 16-bit stereo at 48 kHz).
class DiskDevice {
 public:
  static constexpr int RATE = 48000;

  explicit DiskDevice(const ScratchFolder& dir)
      : _path((dir / "heard.raw").string()),
        _driver("SDL_AUDIODRIVER", "disk"),
        _file("SDL_DISKAUDIOFILE", _path.c_str()),
        _delay("SDL_DISKAUDIODELAY", "0") {}

  /// Returns once `seconds` of sound were written, or after a long deadline.
  void WaitFor(double seconds) const {
    const auto wanted = static_cast<std::uintmax_t>(seconds * RATE * 2 * 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while (std::filesystem::file_size(_path, ec) < wanted &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  /// Every sample written (interleaved left, right); read once the device
  /// is shut, which closes the file.
  std::vector<int16_t> Heard() const {
    std::ifstream in(_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / sizeof(int16_t));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(int16_t));
    return out;
  }

 private:
  std::string _path;
  ScopedEnv _driver;
  ScopedEnv _file;
  ScopedEnv _delay;
};

// The first frame where the tone is heard; `frames` when it never is.
size_t Onset(const std::vector<int16_t>& heard) {
  const size_t frames = heard.size() / 2;
  size_t onset = 0;
  while (onset < frames && std::abs(heard[onset * 2]) < 4000) ++onset;
  return onset;
}

// The 0.5 tone at 440 Hz of `StreamedTone` moves at most about 950 between
// samples at 48 kHz (a little more through the codec). A block lost or
// repeated, as at a badly made loop, jumps the phase, some thousands at once;
// a gap sits still.
void ExpectSmoothTone(const std::vector<int16_t>& heard, size_t from, size_t to) {
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    int largestStep = 0, longestStill = 0, still = 0;
    for (size_t i = from + 1; i < to; ++i) {
      const int now = heard[i * 2 + static_cast<size_t>(c)];
      const int before = heard[(i - 1) * 2 + static_cast<size_t>(c)];
      largestStep = std::max(largestStep, std::abs(now - before));
      still = std::abs(now) < 64 ? still + 1 : 0;
      longestStill = std::max(longestStill, still);
    }
    EXPECT_LT(largestStep, 2000);
    EXPECT_LT(longestStill, 4);
  }
}

TEST_F(AudioInstallTest, StreamedMusicLoopsWithoutASeam) {
  ScratchFolder dir;
  DiskDevice device(dir);
  auto music = StreamedTone(dir, "music", 2, 22050);
  ASSERT_NE(music, nullptr);
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  // Two and a half passes of the music.
  device.WaitFor(2.5 * music->length());
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  audio.OnShutdown();

  const std::vector<int16_t> heard = device.Heard();
  const size_t frames = heard.size() / 2;
  ASSERT_GE(frames, static_cast<size_t>(2.5 * music->length() * DiskDevice::RATE));
  const size_t onset = Onset(heard);
  ASSERT_LT(onset, frames / 4) << "no tone was heard";
  const size_t end = onset + static_cast<size_t>(2.2 * music->length() * DiskDevice::RATE);
  ASSERT_LT(end, frames);
  ExpectSmoothTone(heard, onset, end);
}

// A second long sound at once has no music stream left and streams on its
// own channel, looped inside its decoder as the music is. The music is muted
// so that only the second one is heard.
TEST_F(AudioInstallTest, SecondStreamLoopsWithoutASeam) {
  ScratchFolder dir;
  DiskDevice device(dir);
  auto music = StreamedTone(dir, "music", 2, 11025);
  auto ambience = StreamedTone(dir, "ambience", 1, 22050);  // mono, resampled
  ASSERT_NE(music, nullptr);
  ASSERT_NE(ambience, nullptr);
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");
  testing_support::LogCapture log;

  auto* first = GameObject::Create("music")->AddComponent<AudioSource>();
  auto* second = GameObject::Create("ambience")->AddComponent<AudioSource>();
  first->SetClip(music);
  first->SetLoop(true);
  first->SetMute(true);
  first->Play();
  second->SetClip(ambience);
  second->SetLoop(true);
  second->Play();
  device.WaitFor(2.5 * ambience->length());
  Step(1, 0.01);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  second->Stop();
  audio.OnShutdown();
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio:"), 0);

  const std::vector<int16_t> heard = device.Heard();
  const size_t frames = heard.size() / 2;
  ASSERT_GE(frames, static_cast<size_t>(2.5 * ambience->length() * DiskDevice::RATE));
  const size_t onset = Onset(heard);
  ASSERT_LT(onset, frames / 4) << "no tone was heard";
  const size_t end = onset + static_cast<size_t>(2.2 * ambience->length() * DiskDevice::RATE);
  ASSERT_LT(end, frames);
  ExpectSmoothTone(heard, onset, end);
}

// A second long sound played once is heard whole, then the channel is
// silent and the voice ends; a loop switched off before the end of the pass
// ends the same way.
class SecondStreamOnceTest : public AudioInstallTest, public testing::WithParamInterface<bool> {};

TEST_P(SecondStreamOnceTest, EndsAtItsEnd) {
  const bool startedLooping = GetParam();
  ScratchFolder dir;
  DiskDevice device(dir);
  auto music = StreamedTone(dir, "music", 2, 11025);
  auto ambience = StreamedTone(dir, "ambience", 2, 22050);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(ambience, nullptr);
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");

  auto* first = GameObject::Create("music")->AddComponent<AudioSource>();
  auto* second = GameObject::Create("ambience")->AddComponent<AudioSource>();
  first->SetClip(music);
  first->SetLoop(true);
  first->SetMute(true);
  first->Play();
  second->SetClip(ambience);
  second->SetLoop(startedLooping);
  second->Play();
  if (startedLooping) second->SetLoop(false);
  // The device runs far ahead of the engine's clock, so the voice ends on
  // the next frame although the engine counts only a frame played.
  device.WaitFor(ambience->length() + 2.0);
  Step(1, 0.01);
  EXPECT_FALSE(second->isPlaying());
  EXPECT_TRUE(first->isPlaying());
  audio.OnShutdown();

  const std::vector<int16_t> heard = device.Heard();
  const size_t frames = heard.size() / 2;
  const size_t onset = Onset(heard);
  ASSERT_LT(onset, frames / 4) << "no tone was heard";
  size_t last = frames;
  while (last > onset && std::abs(heard[(last - 1) * 2]) < 4000) --last;
  const auto length = static_cast<size_t>(ambience->length() * DiskDevice::RATE);
  EXPECT_NEAR(static_cast<double>(last - onset), static_cast<double>(length),
              0.01 * DiskDevice::RATE);
  ASSERT_GT(frames, last + DiskDevice::RATE);
  ExpectSmoothTone(heard, onset, std::min(last, onset + length) - 100);
  int loudest = 0;
  for (size_t i = (last + 200) * 2; i < heard.size(); ++i)
    loudest = std::max(loudest, std::abs(static_cast<int>(heard[i])));
  EXPECT_LT(loudest, 64) << "sound after the end";
}

INSTANTIATE_TEST_SUITE_P(Once, SecondStreamOnceTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "LoopSwitchedOff" : "StartedOnce";
                         });

// SDL_mixer has one music stream; a second long sound at once still plays,
// streamed on its channel (nothing of it decoded ahead), and the first keeps
// its stream.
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
  const size_t heldBefore = audio.heldBytes();
  second->Play();
  // Decoded whole, the second would hold 15 s of 48 kHz stereo: 2.8 MB.
  EXPECT_LT(audio.heldBytes() - heldBefore, 64u * 1024u);
  first->SetVolume(0.4f);
  second->SetVolume(0.7f);
  Step(3, 0.01);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Info, "decoded whole"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio:"), 0);

  first->Pause();
  Step(2, 0.01);
  EXPECT_FALSE(first->isPlaying());
  first->UnPause();
  Step(2, 0.01);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_NEAR(first->time(), 0.05f, 1e-3f);

  second->Pause();
  Step(2, 0.01);
  EXPECT_FALSE(second->isPlaying());
  second->UnPause();
  Step(2, 0.01);
  EXPECT_TRUE(second->isPlaying());

  // Once the music stops, the other long sound plays on as before.
  first->Stop();
  second->Play();
  Step(1, 0.01);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Info, "decoded whole"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio:"), 0);
  EXPECT_LT(audio.heldBytes(), 64u * 1024u);
}

// A clip whose stream is not what it was loaded as cannot be streamed beside
// the music; it still plays, decoded whole, and the log says so once.
TEST_F(AudioInstallTest, SecondStreamThatCannotBeStreamedIsDecodedWhole) {
  ScratchFolder dir;
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto music = StreamedTone(dir, "music", 2, 11025);
  auto ambience = StreamedTone(dir, "ambience", 1, 8000);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(ambience, nullptr);
  auto mislabelled =
      AudioClip::CreateStreamed("mislabelled", ambience->encoded(), 1, 16000, ambience->samples());
  AudioSystem& audio = Install(Engine(), {.backend = engine::Backend::Sdl});
  ASSERT_STREQ(audio.backendName(), "sdl");
  testing_support::LogCapture log;

  auto* first = GameObject::Create("music")->AddComponent<AudioSource>();
  auto* second = GameObject::Create("ambience")->AddComponent<AudioSource>();
  first->SetClip(music);
  first->SetLoop(true);
  first->Play();
  second->SetClip(mislabelled);
  second->Play();
  Step(2, 0.01);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Audio: clip 'mislabelled' cannot be streamed (its format is not the one it "
                      "was loaded with); it is decoded whole"),
            1);
  // 7.5 s (the clip's length at the rate it claims) at the device's rate.
  EXPECT_GT(audio.heldBytes(), static_cast<size_t>(7 * 48000 * 2 * 2));
}

}  // namespace
}  // namespace audio_test
