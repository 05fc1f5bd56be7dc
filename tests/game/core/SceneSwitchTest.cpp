/*
 * Follows a scene change through its parts: the loading bar, the scene manager and the splash
 * fades. The bar tests drive a bare overlay frame by frame. The scene manager tests write a small
 * assets root to disk, bring up the hub over it and watch ChangeScene release the old scene's
 * sprites, load the new ones and hold the music meanwhile. Time moves through Step and
 * StepSeconds, so durations are checked by counting frames of a sixtieth of a second.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/StoreTestDirectory.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceHub.h"
#include "game/audio/AudioManager.h"
#include "game/core/Manager.h"
#include "game/data/AddressableManager.h"
#include "game/data/DataStatic.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneLoadingPrefabs.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SplashScreen.h"
#include "game/ui/popup/PopupBase.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Velmo {
namespace {

using testing_support::LogCapture;

constexpr float STEP = 1.0f / 120.0f;  // one 60 Hz frame of a two-second bar

// A loading overlay of its own, without art or animation.
SceneLoading* MakeOverlay() {
  engine::GameObject* go = engine::GameObject::CreateUI("SceneLoading");
  auto* loading = go->AddComponent<SceneLoading>();
  loading->Slider =
      engine::GameObject::CreateUI("Fill", go->transform())->AddComponent<engine::Image>();
  loading->ProgressText =
      engine::GameObject::CreateUI("Percent", go->transform())->AddComponent<engine::Text>();
  // The overlay starts hidden, so a test that finds it active knows that Show did it.
  go->SetActive(false);
  return loading;
}

TEST(SceneLoadingText, ThePercentIsAWholeNumberWithGroupsAndASpacedSign) {
  const struct {
    float Value;
    const char* Text;
  } cases[] = {{0, "0 %"}, {0.456f, "46 %"}, {0.994f, "99 %"}, {1, "100 %"}, {12.5f, "1,250 %"}};
  for (const auto& c : cases) EXPECT_EQ(SceneLoading::FormatPercent(c.Value), c.Text) << c.Value;
}

class SceneLoadingTest : public testing_support::EngineFixture {};

TEST_F(SceneLoadingTest, TheTargetStaysWithinTheBarAndMayGoDown) {
  SceneLoading* loading = MakeOverlay();
  // Two additions of 0.7 would make 1.4 and are held at 1. Adding -5 to that would give -4 and is
  // held at 0. Setting a target directly obeys the same upper limit.
  loading->AddMaxProgress(0.7f);
  loading->AddMaxProgress(0.7f);
  EXPECT_FLOAT_EQ(loading->maxProgress(), 1);
  loading->AddMaxProgress(-5);
  EXPECT_FLOAT_EQ(loading->maxProgress(), 0);
  loading->SetMaxProgress(2);
  EXPECT_FLOAT_EQ(loading->maxProgress(), 1);
  loading->SetMaxProgress(0.25f);
  EXPECT_FLOAT_EQ(loading->maxProgress(), 0.25f);
}

TEST_F(SceneLoadingTest, TheBarCreepsTowardsItsTargetAndTheScreenHidesOnceItIsFull) {
  SceneLoading* loading = MakeOverlay();
  loading->Show(2);
  EXPECT_TRUE(loading->gameObject()->activeSelf());
  loading->AddMaxProgress(0.3f);
  StepSeconds(0.25);
  EXPECT_FLOAT_EQ(loading->progress(), 0) << "nothing moves while the screen fades in";

  float last = 0;
  // Sixty frames of at most 1/120 could move the bar by 0.5, so it reaches 0.3 after about 36
  // frames and the remaining ones show that it stays there.
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    // Show(2) asks for two seconds for a full bar, which makes 1/60 divided by 2, about 0.0083,
    // the most a frame may add. The small allowance absorbs float rounding.
    EXPECT_LE(loading->progress() - last, STEP + 1e-5f);
    EXPECT_LE(loading->progress(), 0.3f) << "the bar never runs ahead of its target";
    last = loading->progress();
  }
  EXPECT_FLOAT_EQ(loading->progress(), 0.3f);
  EXPECT_EQ(loading->ProgressText->text(), "30 %");

  // A lower target pulls the bar back at its next move.
  loading->SetMaxProgress(0.1f);
  // A single frame takes the bar from 0.3 to 0.1, which is far more than one step: the step limit
  // holds for rising, not for falling.
  Step();
  EXPECT_FLOAT_EQ(loading->progress(), 0.1f);
  EXPECT_FLOAT_EQ(loading->Slider->fillAmount(), 0.1f);

  loading->SetMaxProgress(1);
  int frames = 0;
  // The limit of 600 frames, ten seconds, ends the loop if the screen never hides; the check below
  // then fails instead of the test hanging.
  while (loading->isShowing() && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(loading->gameObject()->activeSelf());
  // From 0.1 to 0.99 at a step a frame, then the fade-out.
  EXPECT_NEAR(frames / 60.0, 0.89 * 2 + 0.25, 0.05);
}

TEST_F(SceneLoadingTest, ShowingAgainStartsOverFromAnEmptyBar) {
  SceneLoading* loading = MakeOverlay();
  loading->Show(2);
  loading->SetMaxProgress(1);
  StepSeconds(1.0);
  // After the quarter second of fade-in, 0.75 seconds remain at half a bar per second, which
  // brings the progress to about 0.375.
  ASSERT_GT(loading->progress(), 0.3f);
  // The screen is still showing here, so Show has to restart a run in progress: progress, target
  // and text all go back to zero at once, without waiting for a frame.
  loading->Show(2);
  EXPECT_FLOAT_EQ(loading->progress(), 0);
  EXPECT_FLOAT_EQ(loading->maxProgress(), 0);
  EXPECT_EQ(loading->ProgressText->text(), "0 %");
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(loading->progress(), 0) << "the new target is 0";
  EXPECT_TRUE(loading->isShowing());
}

// The hub's scene switching over a small assets root of its own: game data
// whose two scenes each list a sprite, and a music clip, so a change can be
// watched loading, releasing and pausing.
class SceneManagerTest : public testing_support::GameFixture {
 protected:
  // The order matters. The asset files and the root come first, then the runtime, the overlay
  // prefabs and the scenes, and then the hub, whose Initialize builds the overlays from those
  // prefabs. LoadAsset comes last, when the overlays and the game data are both in place. The
  // parameter sets the ShowLoading flag of the Game entry; the Splash entry stays at false.
  void Build(bool gameShowsLoading) {
    const auto root = _dir.Path() / "assets";
    std::filesystem::create_directories(root / "Data");
    std::filesystem::create_directories(root / "Sprite");
    std::filesystem::create_directories(root / "Audio");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it. The same goes for the sprites below.
    std::ofstream(root / "Data" / "GameDataSO.json") << R"({"FormatVersion": 1, "SceneData": [
              {"Scene": "Splash", "ShowLoading": false,
               "Sprites": [{"AssetPath": "Sprite/Moth", "SubAssetName": ""}]},
              {"Scene": "Game", "ShowLoading": )" << (gameShowsLoading ? "true" : "false")
                                                     << R"(,
               "Sprites": [{"AssetPath": "Sprite/Spool", "SubAssetName": ""}]}],
            "AudioTypeData": [{"AudioSource": "BGM", "Sounds": ["MainBGM"]}]})";
    for (const char* name : {"Moth", "Spool"})
      std::ofstream(root / "Sprite" / (std::string(name) + ".svg"))
          << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#b5a88e"/></svg>)";
    WriteTone(root / "Audio" / "MainBGM.wav");
    engine::Resources::SetAssetsRoot(root);

    InstallRuntime(_dir.Path() / "data");
    RegisterLoadingPrefabs();
    Engine().scenes().RegisterScene(
        0, "Splash", [](const engine::LoadedScene&) { engine::GameObject::Create("SplashThing"); });
    Engine().scenes().RegisterScene(
        1, "Game", [](const engine::LoadedScene&) { engine::GameObject::Create("GameThing"); });
    Engine().scenes().LoadScene(0);

    _hub = Manager::GetInstance();
    _hub->Initialize();
    DataStatic::GetInstance()->Initialize();
    _hub->LoadAsset();
  }

  // Clears the static state that Build sets up once the engine is down: the services, the
  // resources with their root and prefabs, the popups and the quitting flag. Left in place, it
  // would carry over into the next test.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::services::ServiceHub::Shutdown();
    engine::Resources::Reset();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  // A quiet second of 16-bit mono at 8 kHz.
  static void WriteTone(const std::filesystem::path& file) {
    const uint32_t samples = 8000;
    const uint32_t bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts everything after the first eight bytes: 36 bytes of remaining header
    // plus the samples, here 36 + 16000 = 16036.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    // Uncompressed PCM, followed by the channel count of one.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second, 8000 samples of 2 bytes. The next two fields repeat that sample size, as 2
    // bytes a frame and 16 bits a sample, and all of them must agree with the data written below.
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    // A sawtooth that climbs from 0 to 39 * 20 = 780 and starts over after 40 samples, which is
    // 200 times a second. Against a 16-bit peak of 32767 that is quiet.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 40) * 20));
  }

  // Usable once Build has run, because the hub pointer is null until then.
  engine::audio::AudioSource* Music() { return _hub->Audio->GetAudioSource(Enum::Sound::MainBGM); }

  // Steps until the change has ended, noting whether the music ever played
  // meanwhile and the highest bar target.
  int RunChange(bool& musicPlayedDuring) {
    musicPlayedDuring = false;
    int frames = 0;
    while (_hub->Scene->isChanging() && frames < 600) {
      Step();
      ++frames;
      // The change is asked about again after the step, because the frame that ends it may also
      // start the music. Without the second check that frame would count as music during the
      // change.
      if (_hub->Scene->isChanging() && Music()->isPlaying()) musicPlayedDuring = true;
    }
    return frames;
  }

  // As a member the directory outlives TearDown, so the asset files are still there while the
  // engine shuts down.
  testing_support::StoreTestDirectory _dir;
  Manager* _hub = nullptr;
};

TEST_F(SceneManagerTest, AChangeToTheActiveOrAnUnknownSceneIsRefusedAndChangesNothing) {
  Build(true);
  // A real change pauses the music, so music that plays on shows that the refused requests never
  // got that far.
  Music()->Play();
  LogCapture log;
  _hub->Scene->ChangeScene(Enum::Scene::Splash);
  // The game data lists two scenes and 7 is neither of them, so this takes the refusal for a
  // missing entry, while the call above takes the one for the active scene.
  _hub->Scene->ChangeScene(static_cast<Enum::Scene>(7));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "it is already the active scene"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no entry for it"), 1);
  EXPECT_FALSE(_hub->Scene->isChanging());
  Step(3);
  EXPECT_TRUE(Music()->isPlaying()) << "the music is left alone";
  EXPECT_FALSE(_hub->SceneLoading->gameObject()->activeSelf());
  EXPECT_EQ(_hub->Scene->CurrentScene, Enum::Scene::Splash);
}

TEST_F(SceneManagerTest, AChangePausesTheMusicSwapsTheScenesAssetsAndFollowsTheRealProgress) {
  Build(true);
  // The splash's own assets are in, as if it had been entered the same way.
  const SceneData splash = DataStatic::GetInstance()->GameDataSO().SceneData.front();
  _hub->Assets->StartTask(_hub->Assets->LoadAssetsFromSceneData(&splash));
  // Gives the load thirty frames to finish, so that there is a sprite for the change to release.
  StepSeconds(0.5);
  ASSERT_EQ(_hub->Assets->Sprite.Count(), 1u);
  Music()->Play();

  // No frame is stepped between this call and the next three checks, so showing the overlay,
  // pausing the music and releasing the old sprites must all happen inside ChangeScene itself.
  _hub->Scene->ChangeScene(Enum::Scene::Game);
  EXPECT_TRUE(_hub->SceneLoading->gameObject()->activeSelf()) << "the game's entry asks for it";
  EXPECT_FALSE(Music()->isPlaying()) << "paused at once";
  EXPECT_EQ(_hub->Assets->Sprite.Count(), 0u) << "the splash's assets go first";
  bool playedDuring = false;
  RunChange(playedDuring);
  EXPECT_FALSE(playedDuring);
  EXPECT_TRUE(Music()->isPlaying()) << "and plays on after the change";
  EXPECT_EQ(_hub->Scene->CurrentScene, Enum::Scene::Game);
  // CurrentScene is the game's own record, and this is the engine's. Both have to agree, with Game
  // registered under build index 1.
  EXPECT_EQ(engine::SceneManager::Current().GetActiveScene().buildIndex, 1);
  ASSERT_EQ(_hub->Assets->Sprite.Count(), 1u);
  EXPECT_NE(_hub->Assets->Sprite.Find("Sprite/Spool"), nullptr);
  EXPECT_FLOAT_EQ(_hub->SceneLoading->maxProgress(), 1) << "the finished load fills the bar";
  // Going back to the splash is a change like any other.
  _hub->Scene->ChangeScene(Enum::Scene::Splash);
  EXPECT_TRUE(_hub->Scene->isChanging());
}

TEST_F(SceneManagerTest, WithoutTheLoadingScreenTheBarIsNeverTouchedAndStoppedMusicStarts) {
  Build(false);
  // 0.42 serves as a marker: a reset would leave 0 and a finished load would leave 1, so finding
  // 0.42 afterwards shows that the change did not write to the bar.
  _hub->SceneLoading->SetMaxProgress(0.42f);
  ASSERT_FALSE(Music()->isPlaying());
  _hub->Scene->ChangeScene(Enum::Scene::Game);
  bool playedDuring = false;
  RunChange(playedDuring);
  EXPECT_FALSE(_hub->SceneLoading->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(_hub->SceneLoading->maxProgress(), 0.42f);
  EXPECT_EQ(_hub->Scene->CurrentScene, Enum::Scene::Game);
  EXPECT_TRUE(Music()->isPlaying()) << "music that was not playing starts after the change";
}

class SplashFadeTest : public testing_support::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::Reset();
    Singleton<>::ResetQuittingForNewRun();
  }
};

TEST_F(SplashFadeTest, TheFadesRunInTurnAndAZeroDurationTakesOneFrame) {
  // The first case adds up as 1 for the background, 1 for the logo, 0.5 of showing and 1 of
  // fade-out, 3.5 seconds in all. With zero durations three frames are allowed for, 3/60 = 0.05
  // seconds.
  const struct {
    float FadeIn;
    float Show;
    float FadeOut;
    double Expected;  // seconds until the start-up begins
  } cases[] = {{1, 0.5f, 1, 3.5}, {0, 0, 0, 0.05}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    engine::GameObject* go = engine::GameObject::CreateUI("Splash");
    // The object stays inactive until the images and durations are set, because activating it
    // starts the splash: both alphas are expected to be 0 right after that, before any frame.
    go->SetActive(false);
    auto* splash = go->AddComponent<SplashScreen>();
    splash->Background =
        engine::GameObject::CreateUI("Background", go->transform())->AddComponent<engine::Image>();
    splash->Logo =
        engine::GameObject::CreateUI("Logo", go->transform())->AddComponent<engine::Image>();
    auto* title =
        engine::GameObject::CreateUI("Title", go->transform())->AddComponent<engine::Text>();
    splash->LogoCompanions.emplace_back(title);
    splash->BackgroundFadeInDuration = splash->LogoFadeInDuration = c.FadeIn;
    splash->ShowDuration = c.Show;
    splash->FadeOutDuration = c.FadeOut;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(splash->Background->alpha(), 0);
    EXPECT_FLOAT_EQ(splash->Logo->alpha(), 0);

    int frames = 0;
    bool logoBeforeBackground = false;
    while (!splash->isInitializing() && frames < 600) {
      Step();
      ++frames;
      // The limit of 60 frames keeps this to the first second, when the background of the first
      // case fades in. Later the fade-out may lower the background while the logo still shows,
      // which is no fault in the order.
      if (splash->Logo->alpha() > 0 && splash->Background->alpha() < 1 && frames < 60)
        logoBeforeBackground = true;
      // The title is a logo companion, so it has to match the logo's alpha in each frame and not
      // just at the end of a fade.
      EXPECT_FLOAT_EQ(title->alpha(), splash->Logo->alpha());
    }
    EXPECT_FALSE(logoBeforeBackground) << "the logo waits for the background";
    EXPECT_NEAR(frames / 60.0, c.Expected, 0.1);
    EXPECT_TRUE(splash->Background->alpha() <= 0 || splash->Logo->alpha() <= 0);
    // Destroy takes effect with a later frame, so one step is run before the next case builds its
    // own splash.
    engine::Destroy(go);
    Step();
  }
}

}  // namespace
}  // namespace Velmo
