/*
 * Drives the audio manager frame by frame and checks what its three channels then play: which
 * clip, at which position and how loud. Silent WAV files of known length are generated for each
 * test, so an expected position is plain arithmetic on the seconds stepped. A typical test sets
 * the volumes with Sync, starts a sound, steps game time, and reads the result from the channel or
 * from the audio system's list of voices. Channels start at volume zero, so a test that expects a
 * level must sync first. The assets root and singletons are process-wide, so every test sets them
 * up and resets them.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/PlayerPrefManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Velmo {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::audio::AudioSource;
using engine::audio::VoiceInfo;
using Enum::Sound;
using Channel = Enum::AudioSource;

// Frames of 1/10 s keep the fade's arithmetic easy to follow.
constexpr double DT = 0.1;
constexpr int RATE = 8000;

// The clips the fixture leaves out of its assets, as a build without them.
const std::set<Sound> MISSING{Sound::CloseButton, Sound::BridgingStorySFX};

// Writes a 44-byte header and then zeroed 16-bit samples. One second gives 8000 frames, 16000 data
// bytes and a RIFF size of 16036. Numbers go out in the host's byte order, which matches WAV's
// little-endian fields only on a little-endian machine.
void WriteSilentWav(const fs::path& path, double seconds) {
  const auto frames = static_cast<uint32_t>(seconds * RATE);
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // integer PCM
  u16(1);  // mono
  u32(RATE);
  // Bytes per second, then bytes per frame, then bits per sample. All three must agree with 16-bit
  // mono: 8000 * 2 = 16000, 2 and 16.
  u32(RATE * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  const std::vector<char> silence(dataBytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Lengths used both to write the clips and to check them after loading. The tests' timings depend
// on them: 2.5 s of music must wrap once, and a story sound must outlast those same 2.5 s.
double SecondsOf(Sound sound) {
  if (sound == Sound::MainBGM) return 2.0;
  if (sound == Sound::OpeningClosingStorySFX || sound == Sound::BridgingStorySFX) return 3.0;
  return 1.0;
}

/// A hub on a fresh engine with the null audio backend, reading its content
/// from a scratch assets root: the shipped game data, and a silent clip for
/// every sound but the MISSING ones and for the tension layer.
class AudioManagerTest : public testing_support::EngineFixture {
 protected:
  // The order matters: loaders, audio system and asset files must be in place before LoadAsset
  // reads the clips, and the preferences are pointed at a scratch store before any test runs.
  void SetUp() override {
    Singleton<>::ResetQuittingForNewRun();
    engine::runtime::RegisterAssetLoaders();
    _system = &engine::audio::Install(Engine());

    fs::create_directories(_root / "audio");
    fs::create_directories(_root / "data");
    fs::create_directories(_root / "store");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(_root / "resources.json")
        << R"({"version":1,"folders":{"Audio":"audio","Data":"data"}})";
    fs::copy_file(fs::path(GRIMSEW_SOURCE_DIR) / "assets/data/GameDataSO.json",
                  _root / "data/GameDataSO.json");
    // The cast relies on the sound values running from 0 to SOUND_COUNT - 1 without gaps.
    for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) {
      const auto sound = static_cast<Sound>(i);
      if (MISSING.count(sound)) continue;
      WriteSilentWav(_root / "audio" / (std::string(Enum::Name(sound)) + ".wav"), SecondsOf(sound));
    }
    // And the tension layer the manager lays under the music.
    WriteSilentWav(_root / "audio" / "TensionBGM.wav", 2.0);
    engine::Resources::SetAssetsRoot(_root);

    DataStatic::GetInstance()->Initialize();
    _hub = Manager::GetInstance();
    _hub->PlayerPref->UseStore(std::make_shared<engine::KeyValueStore>(_root / "store"));
    Audio()->LoadAsset();
  }

  // The engine goes down first, while the assets root is still set; only then is the static state
  // reset for the next test.
  void TearDown() override {
    EngineFixture::TearDown();
    Singleton<>::ResetQuittingForNewRun();
    engine::Resources::SetAssetsRoot({});
  }

  // Borrowed from the hub, which keeps ownership; don't hold it past TearDown.
  AudioManager* Audio() { return _hub->Audio.get(); }
  AudioSource* ChannelOf(Channel channel) { return Audio()->GetChannel(channel); }
  void Seconds(double s) { StepSeconds(s, DT); }

  /// The voices playing on one channel.
  std::vector<VoiceInfo> Voices(Channel channel) {
    // The system reports the voices of all channels together, so they are filtered by the source
    // that plays them.
    std::vector<VoiceInfo> all;
    _system->GetVoices(all);
    std::vector<VoiceInfo> out;
    for (const VoiceInfo& v : all) {
      if (v.source == ChannelOf(channel)) out.push_back(v);
    }
    return out;
  }

  /// Stored volumes as the device record holds them, applied.
  void Sync(float bgm, float sfx) {
    // Replaces the whole record, so nothing from an earlier Sync in the same test survives. The
    // sfx value drives both the SFX and the OneShot channel.
    DataSelf::GetInstance()->Device = DeviceData{bgm, sfx, DeviceData::LANGUAGE_ENGLISH, {}, {}};
    Audio()->SyncVolume();
  }

  engine::audio::AudioSystem* _system = nullptr;
  Manager* _hub = nullptr;
  testing_support::TempDir _root{"audio"};
};

TEST_F(AudioManagerTest, ChannelsStartSilentStillAndOnlyTheMusicLoops) {
  engine::Transform* controller = _hub->transform()->Find(AudioManager::CONTROLLER_NAME);
  ASSERT_NE(controller, nullptr);
  const auto sources = controller->gameObject()->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  // One per channel, in value order.
  EXPECT_EQ(sources[0], ChannelOf(Channel::OneShot));
  EXPECT_EQ(sources[1], ChannelOf(Channel::SFX));
  EXPECT_EQ(sources[2], ChannelOf(Channel::BGM));
  for (AudioSource* source : sources) {
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_FALSE(ChannelOf(Channel::OneShot)->loop());
  EXPECT_FALSE(ChannelOf(Channel::SFX)->loop());
  EXPECT_TRUE(ChannelOf(Channel::BGM)->loop());
  // A few frames give a source that wrongly plays by itself the chance to start a voice.
  Step(3, DT);
  EXPECT_EQ(_system->activeVoiceCount(), 0);
}

TEST_F(AudioManagerTest, LoadAssetTablesEveryClipAndWarnsOncePerMissingPath) {
  // SetUp has already loaded once, before this capture existed, so the load is repeated to have
  // its warnings counted.
  testing_support::LogCapture log;
  Audio()->LoadAsset();
  EXPECT_TRUE(Audio()->loaded());
  for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) {
    const auto sound = static_cast<Sound>(i);
    const std::string name(Enum::Name(sound));
    SCOPED_TRACE(name);
    if (MISSING.count(sound)) {
      EXPECT_EQ(Audio()->GetClip(sound), nullptr);
      EXPECT_EQ(log.Count(LogLevel::Warning, "\"Audio/" + name + "\""), 1);
    } else {
      ASSERT_NE(Audio()->GetClip(sound), nullptr);
      EXPECT_EQ(Audio()->GetClip(sound)->name(), name);
      EXPECT_FLOAT_EQ(Audio()->GetClip(sound)->length(), static_cast<float>(SecondsOf(sound)));
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), static_cast<int>(MISSING.size()));
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(AudioManagerTest, TheAsynchronousLoadFillsTheSameTable) {
  engine::AssetLoader& loader = Engine().AddSystem<engine::AssetLoader>(1);
  // Holding these pointers keeps the first clips alive, so an equal address later means the same
  // instance and not reused memory. Missing sounds are stored as null and must stay null.
  std::vector<std::shared_ptr<engine::audio::AudioClip>> before;
  for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) before.push_back(Audio()->GetClip(Sound(i)));

  bool done = false;
  // The lambda object dies at the end of this statement while the coroutine may still be
  // suspended. It therefore captures nothing and takes its pointers as parameters, which live in
  // the coroutine's own frame.
  Audio()->StartTask([](AudioManager* audio, bool* flag) -> engine::Task {
    co_await audio->LoadAssetAsync();
    *flag = true;
  }(Audio(), &done));
  // Each pass lets the workers finish and then steps a frame so the task can go on. The cap of 100
  // frames turns a stuck load into a failure and not a hang.
  for (int frame = 0; frame < 100 && !done; ++frame) {
    loader.WaitForWorkers(std::chrono::milliseconds(1000));
    Step(1, DT);
  }
  ASSERT_TRUE(done);
  // Loads of one asset share an instance, so the clips are the same ones.
  for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) {
    EXPECT_EQ(Audio()->GetClip(Sound(i)), before[i]) << Enum::Name(Sound(i));
  }
}

TEST_F(AudioManagerTest, OneShotsOverlapAndTheInterruptingOneCutsThem) {
  Sync(1, 1);
  Audio()->PlayOneShot(Sound::ClickButton);
  Seconds(0.2);
  // The click is 0.2 s into its 1 s, so it still sounds when the second one-shot starts.
  Audio()->PlayOneShot(Sound::SewingSFX);
  auto voices = Voices(Channel::OneShot);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_TRUE(voices[0].oneShot && voices[1].oneShot);

  Audio()->PlayOneShotInterrupt(Sound::AngryBarWaxDollSFX);
  voices = Voices(Channel::OneShot);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, Audio()->GetClip(Sound::AngryBarWaxDollSFX));
  EXPECT_DOUBLE_EQ(voices[0].position, 0.0);

  // A one-shot plays to its own end.
  Seconds(1.1);
  // 1.1 s is just past the clip's 1 s.
  EXPECT_TRUE(Voices(Channel::OneShot).empty());
}

// The volume passed with a one-shot is written to the channel, so the click played afterwards
// without one is heard at 0.4 too, until something sets the channel again.
TEST_F(AudioManagerTest, AOneShotAtItsOwnVolumeLeavesTheChannelThere) {
  Sync(1, 1);
  Audio()->PlayOneShot(Sound::JumpscareWaxDollSFX, 0.4f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::OneShot)->volume(), 0.4f);
  Audio()->PlayOneShot(Sound::ClickButton);
  const auto voices = Voices(Channel::OneShot);
  ASSERT_EQ(voices.size(), 2u);
  for (const VoiceInfo& v : voices) EXPECT_FLOAT_EQ(v.volume, 0.4f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::SFX)->volume(), 1.0f);
}

TEST_F(AudioManagerTest, PlayClipRestartsTheSoundsChannelWithItsClip) {
  Sync(1, 1);
  Audio()->PlayClip(Sound::OpeningClosingStorySFX);
  AudioSource* sfx = ChannelOf(Channel::SFX);
  EXPECT_EQ(sfx->clip(), Audio()->GetClip(Sound::OpeningClosingStorySFX));
  EXPECT_TRUE(sfx->isPlaying());
  Seconds(0.5);
  EXPECT_NEAR(sfx->time(), 0.5f, 1e-4);

  // Again while it plays: from the beginning, on one voice.
  Audio()->PlayClip(Sound::OpeningClosingStorySFX);
  EXPECT_FLOAT_EQ(sfx->time(), 0.0f);
  EXPECT_EQ(Voices(Channel::SFX).size(), 1u);

  // The music goes to its own channel and loops past its end.
  Audio()->PlayClip(Sound::MainBGM);
  EXPECT_EQ(ChannelOf(Channel::BGM)->clip(), Audio()->GetClip(Sound::MainBGM));
  // The 2 s music wraps once and stands at 2.5 - 2.0 = 0.5 s. The story sound, restarted at 0, is
  // at 2.5 of its 3 s and still plays.
  Seconds(2.5);
  EXPECT_TRUE(ChannelOf(Channel::BGM)->isPlaying());
  EXPECT_NEAR(ChannelOf(Channel::BGM)->time(), 0.5f, 1e-3);
  EXPECT_TRUE(sfx->isPlaying());
}

TEST_F(AudioManagerTest, GetAudioSourceGivesTheTablesChannelWithTheSoundsClip) {
  struct Case {
    Sound sound;
    Channel channel;
  };
  const Case cases[] = {{Sound::MainBGM, Channel::BGM},
                        {Sound::BridgingStorySFX, Channel::SFX},
                        {Sound::FailEffectSFX, Channel::OneShot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Enum::Name(c.sound)));
    AudioSource* source = Audio()->GetAudioSource(c.sound);
    EXPECT_EQ(source, ChannelOf(c.channel));
    ASSERT_NE(source, nullptr);
    // BridgingStorySFX has no clip here, so for that case both sides are null: the channel is
    // still returned, without a clip.
    EXPECT_EQ(source->clip(), Audio()->GetClip(c.sound));
  }
}

TEST_F(AudioManagerTest, VolumesComeFromTheDeviceRecord) {
  Sync(0.8f, 0.37f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::BGM)->volume(), 0.8f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::SFX)->volume(), 0.37f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::OneShot)->volume(), 0.37f);

  // Setting one channel leaves the other alone, although both took 0.37 from the same field of the
  // record.
  Audio()->SetVolume(Channel::SFX, 0.5f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::SFX)->volume(), 0.5f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::OneShot)->volume(), 0.37f);

  // Without a device record nothing changes.
  testing_support::LogCapture log;
  DataSelf::GetInstance()->Device.reset();
  Audio()->SyncVolume();
  EXPECT_EQ(log.Count(LogLevel::Warning, "No device record"), 1);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::BGM)->volume(), 0.8f);
}

TEST_F(AudioManagerTest, ANewPlayerHearsTheNewDeviceRecordsVolumes) {
  // Makes sure that the 1.0 below comes from creating the user, as no test code calls SyncVolume
  // here.
  ASSERT_EQ(ChannelOf(Channel::BGM)->volume(), 0.0f);
  DataSelf::GetInstance()->CreateUser("new-player");
  for (Channel channel : {Channel::OneShot, Channel::SFX, Channel::BGM}) {
    EXPECT_FLOAT_EQ(ChannelOf(channel)->volume(), 1.0f) << Enum::Name(channel);
  }
}

TEST_F(AudioManagerTest, MutedMusicRunsOnAndSyncVolumeBringsItBackWhereItIs) {
  Sync(0.8f, 0.6f);
  Audio()->PlayClip(Sound::MainBGM);
  Seconds(0.5);
  Audio()->Mute();
  for (Channel channel : {Channel::OneShot, Channel::SFX, Channel::BGM}) {
    EXPECT_EQ(ChannelOf(channel)->volume(), 0.0f) << Enum::Name(channel);
  }
  // What starts during the advertisement plays too, silently.
  Audio()->PlayOneShot(Sound::ClickButton);
  const auto clicks = Voices(Channel::OneShot);
  ASSERT_EQ(clicks.size(), 1u);
  // The voice exists but is silent: muting lowers the volume and does not block playback.
  EXPECT_EQ(clicks[0].volume, 0.0f);
  Seconds(0.3);
  EXPECT_TRUE(ChannelOf(Channel::BGM)->isPlaying());

  Audio()->SyncVolume();
  EXPECT_FLOAT_EQ(ChannelOf(Channel::BGM)->volume(), 0.8f);
  EXPECT_FLOAT_EQ(ChannelOf(Channel::OneShot)->volume(), 0.6f);
  // 0.5 s before the mute plus 0.3 s during it: the music kept its place in time and was neither
  // paused nor restarted.
  EXPECT_NEAR(ChannelOf(Channel::BGM)->time(), 0.8f, 1e-3);
  EXPECT_FLOAT_EQ(Voices(Channel::BGM).at(0).volume, 0.8f);
}

// The fade is linear from the starting volume, 0.8 * (1 - elapsed / duration). With a duration of
// 1 s, 5 frames give 0.4, 9 give 0.08, and from 10 on it is 0.
TEST_F(AudioManagerTest, TheMusicFadesToSilenceOverGameTime) {
  Sync(0.8f, 1);
  Audio()->PlayClip(Sound::MainBGM);
  AudioSource* bgm = ChannelOf(Channel::BGM);
  Audio()->StartMutingBGM(1.0f);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.8f);
  Step(5, DT);
  EXPECT_NEAR(bgm->volume(), 0.4f, 1e-4);

  // Paused: the game clock stands still and so does the fade.
  engine::Time::SetTimeScale(0);
  Step(10, DT);
  EXPECT_NEAR(bgm->volume(), 0.4f, 1e-4);
  // The scale is static state; put back, it lets the fade go on from 0.4, with the ten paused
  // frames not counted.
  engine::Time::SetTimeScale(1);

  Step(4, DT);
  EXPECT_NEAR(bgm->volume(), 0.08f, 1e-4);
  // The eleventh frame goes past the end of the fade, and the volume must stop at exactly zero and
  // not turn negative.
  Step(2, DT);
  EXPECT_EQ(bgm->volume(), 0.0f);
  Step(10, DT);
  EXPECT_EQ(bgm->volume(), 0.0f);
  EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(AudioManagerTest, AFadeWithoutDurationSilencesAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    // Restores 0.8 on each pass, so the second duration can't pass on the silence left by the
    // first. No frame is stepped before the check, as the cut must be immediate.
    Sync(0.8f, 1);
    Audio()->StartMutingBGM(duration);
    EXPECT_EQ(ChannelOf(Channel::BGM)->volume(), 0.0f) << duration;
  }
}

TEST_F(AudioManagerTest, SettingTheMusicVolumeEndsARunningFade) {
  struct Case {
    const char* name;
    void (*set)(AudioManager*);
    float expected;
  };
  const Case cases[] = {
      {"SetVolume", [](AudioManager* a) { a->SetVolume(Channel::BGM, 0.6f); }, 0.6f},
      {"SyncVolume", [](AudioManager* a) { a->SyncVolume(); }, 0.8f},
      {"Mute", [](AudioManager* a) { a->Mute(); }, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sync(0.8f, 1);
    Audio()->StartMutingBGM(1.0f);
    Step(3, DT);
    c.set(Audio());
    // The fade had 0.7 s left, and these frames cover 1.2 s. Were it still running, it would have
    // pulled the volumes of 0.6 and 0.8 down to zero.
    Step(12, DT);
    EXPECT_FLOAT_EQ(ChannelOf(Channel::BGM)->volume(), c.expected);
  }

  // A second fade replaces the first, from where the music stands.
  Sync(0.8f, 1);
  Audio()->StartMutingBGM(1.0f);
  Step(5, DT);
  Audio()->StartMutingBGM(2.0f);
  Step(10, DT);
  // The first fade left 0.4 after half its time; half of the new 2 s then halves that to 0.2. Had
  // the first one gone on, the music would be silent by now.
  EXPECT_NEAR(ChannelOf(Channel::BGM)->volume(), 0.2f, 1e-4);
}

TEST_F(AudioManagerTest, ASoundWithoutItsClipChangesNothing) {
  Sync(1, 1);
  Audio()->PlayClip(Sound::OpeningClosingStorySFX);
  Audio()->PlayOneShot(Sound::ClickButton);
  // Short enough that both sounds, of 3 s and 1 s, are still playing when the calls without a clip
  // follow.
  Seconds(0.2);

  testing_support::LogCapture log;
  Audio()->PlayClip(Sound::BridgingStorySFX);
  Audio()->PlayOneShot(Sound::CloseButton);
  // Even the interrupting call must leave the running click alone when it has nothing to play in
  // its place.
  Audio()->PlayOneShotInterrupt(Sound::CloseButton);
  Audio()->PlayOneShot(Sound::CloseButton, 0.5f);

  EXPECT_EQ(ChannelOf(Channel::SFX)->clip(), Audio()->GetClip(Sound::OpeningClosingStorySFX));
  EXPECT_TRUE(ChannelOf(Channel::SFX)->isPlaying());
  const auto clicks = Voices(Channel::OneShot);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].clip, Audio()->GetClip(Sound::ClickButton));
  // The volume is still set: it is the channel's, not the sound's.
  EXPECT_FLOAT_EQ(ChannelOf(Channel::OneShot)->volume(), 0.5f);

  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  // One message for each attempt: the plain, the interrupting and the own-volume one-shot make 3.
  // They are logged at debug level, as the load has already warned about the missing file.
  EXPECT_EQ(log.Count(LogLevel::Debug, "[AudioManager] CloseButton has no clip"), 3);
  EXPECT_EQ(log.Count(LogLevel::Debug, "[AudioManager] BridgingStorySFX has no clip"), 1);
}

}  // namespace
}  // namespace Velmo
