/*
 * Checks the shipped game data, the JSON reader behind it and DataStatic::Initialize, which fills
 * the device flags, the game data and the font and icon tables. Shipped() loads the real data file
 * and serves as the reference for several tests, while the reader is tested with short texts
 * passed to GameDataSO::FromJson. Singleton state and the assets root outlive a single test, so
 * the fixture resets the quitting state around each one, and the test that moves the root puts it
 * back.
 */
#include "engine/core/Settings.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/core/Const.h"
#include "game/data/DataStatic.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velmo {
namespace {

using engine::LogLevel;
using Enum::AudioSource;
using Enum::Sound;

class DataStaticTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { Singleton<>::ResetQuittingForNewRun(); }
  void TearDown() override {
    // The engine is torn down first and the quitting state reset after it; in the other order, a
    // flag raised during teardown would reach the next test.
    EngineFixture::TearDown();
    Singleton<>::ResetQuittingForNewRun();
  }
};

GameDataSO Shipped() {
  std::vector<std::string> errors;
  auto data = GameDataSO::Load(std::string(Const::RESLOC_DATA_GAMEINIT), errors);
  // The message is evaluated only when the check fails, and then the list has at least one entry,
  // so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Data that cannot be loaded becomes default data, so a calling test goes on and fails in its
  // own checks instead of reading an empty optional.
  return data.value_or(GameDataSO{});
}

TEST_F(DataStaticTest, TheShippedAudioTableGivesEverySoundItsChannel) {
  testing_support::LogCapture log;
  const GameDataSO data = Shipped();
  // Walks the sounds by number, so a new one counted in SOUND_COUNT is checked too, and is
  // expected on OneShot unless it is named below.
  for (int32_t i = 0; i < Enum::SOUND_COUNT; ++i) {
    const auto sound = static_cast<Sound>(i);
    SCOPED_TRACE(std::string(Enum::Name(sound)));
    AudioSource expected = AudioSource::OneShot;
    if (sound == Sound::MainBGM) expected = AudioSource::BGM;
    if (sound == Sound::OpeningClosingStorySFX || sound == Sound::BridgingStorySFX) {
      expected = AudioSource::SFX;
    }
    EXPECT_EQ(data.GetAudioType(sound), expected);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(DataStaticTest, TheShippedDataHasBothScenesAndTheTutorialScript) {
  const GameDataSO data = Shipped();
  EXPECT_EQ(data.FormatVersion, 1);
  ASSERT_EQ(data.SceneData.size(), 2u);
  EXPECT_EQ(data.SceneData[0].Scene, Enum::Scene::Splash);
  EXPECT_FALSE(data.SceneData[0].ShowLoading);
  EXPECT_EQ(data.SceneData[1].Scene, Enum::Scene::Game);
  EXPECT_TRUE(data.SceneData[1].ShowLoading);
  // One section of thirteen steps; the taps do not advance the steps that
  // wait for the game (the clue popup's close, the head's sewing, the two
  // sews, the missed press, the fade).
  EXPECT_EQ(data.TutorialSectionStep, (std::vector<int32_t>{13}));
  EXPECT_EQ(data.TutorialExcludeStepArray,
            (std::vector<int32_t>{1003, 1004, 1007, 1008, 1010, 1013}));
}

TEST_F(DataStaticTest, ASoundTheTableDoesNotListHasNoChannelAndAWarning) {
  testing_support::LogCapture log;
  GameDataSO data;
  data.AudioTypeData = {{AudioSource::SFX, {Sound::ClickButton}},
                        {AudioSource::BGM, {Sound::ClickButton, Sound::MainBGM}}};
  EXPECT_EQ(data.GetAudioType(Sound::ClickButton), AudioSource::SFX);  // the first entry wins
  // The result is an empty optional and not a fallback channel, so callers have to handle a sound
  // without one.
  EXPECT_EQ(data.GetAudioType(Sound::FailEffectSFX), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound FailEffectSFX has no channel"), 1);
}

TEST_F(DataStaticTest, DataFilesAreReadWithDefaultsAndErrorsThatNameTheirPlace) {
  struct Case {
    const char* json;
    // Whether any data comes back; this can be true while the error list is not empty.
    bool read;
    std::vector<std::string> errors;
  };
  // A root that is not an object, or a FormatVersion that is missing or unknown, yields no data at
  // all. Trouble further inside adds an error and the rest is still read. Errors give the position
  // in the input: the third scene is SceneData[2] although the two before it were rejected. Enum
  // values may be names or numbers, so "Scene":1 and "AudioSource":2 raise no error.
  const Case cases[] = {
      {R"({"FormatVersion":1})", true, {}},
      {R"([1])", false, {"expected an object, found [1]"}},
      {R"({})", false, {"FormatVersion: missing"}},
      {R"({"FormatVersion":2})",
       false,
       {"FormatVersion: version 2 is not one this build reads (1 to 1)"}},
      {R"({"FormatVersion":1,"SceneData":[{"Scene":"Lobby"},{"ShowLoading":true},{"Scene":1,"ShowLoading":"yes"}]})",
       true,
       {"SceneData[0].Scene: unknown scene \"Lobby\"", "SceneData[1].Scene: missing",
        "SceneData[2].ShowLoading: expected true or false, found \"yes\""}},
      {R"({"FormatVersion":1,"AudioTypeData":[{"AudioSource":"Radio","Sounds":[]},{"AudioSource":2,"Sounds":["MainBGM","Scream",22,23]}]})",
       true,
       {"AudioTypeData[0].AudioSource: unknown audio channel \"Radio\"",
        "AudioTypeData[1].Sounds[1]: unknown sound \"Scream\"",
        "AudioTypeData[1].Sounds[3]: unknown sound 23"}},
      {R"({"FormatVersion":1,"TutorialSectionStep":[3,"2",4.5,2],"TutorialExcludeStepArray":7})",
       true,
       {"TutorialSectionStep[1]: expected a 32-bit integer, found \"2\"",
        "TutorialSectionStep[2]: expected a 32-bit integer, found 4.5",
        "TutorialExcludeStepArray: expected an array of integers, found 7"}},
      {R"({"FormatVersion":1,"SceneData":[{"Scene":"Game","Sprites":[{"AssetPath":"Sprite/Dolls","SubAssetName":"Wax"},{"SubAssetName":"x"},"Sprite/Needle"]}]})",
       true,
       {"SceneData[0].Sprites[1].AssetPath: missing",
        "SceneData[0].Sprites[2]: expected an object, found \"Sprite/Needle\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    auto data = GameDataSO::FromJson(engine::json::Parse(c.json).value(), errors);
    EXPECT_EQ(data.has_value(), c.read);
    EXPECT_EQ(errors, c.errors);
  }

  std::vector<std::string> errors;
  // Index 5 is the audio text, so a case inserted before it would shift this lookup. The "Radio"
  // entry is dropped whole. In the other, channel 2 reads as BGM, "MainBGM" and 22 (FailEffectSFX)
  // are kept, and "Scream" and 23 are dropped, which leaves two sounds of four.
  auto partial = GameDataSO::FromJson(engine::json::Parse(cases[5].json).value(), errors);
  ASSERT_EQ(partial->AudioTypeData.size(), 1u);
  EXPECT_EQ(partial->AudioTypeData[0].AudioSource, AudioSource::BGM);
  EXPECT_EQ(partial->AudioTypeData[0].Sounds,
            (std::vector<Sound>{Sound::MainBGM, Sound::FailEffectSFX}));
  // Index 7 is the sprite text. A bad sprite is dropped without taking its scene along: the second
  // has no path and the third is a plain string, so one of three remains.
  auto scenes = GameDataSO::FromJson(engine::json::Parse(cases[7].json).value(), errors);
  ASSERT_EQ(scenes->SceneData.size(), 1u);
  EXPECT_EQ(scenes->SceneData[0].Sprites,
            (std::vector<engine::AssetReference>{{"Sprite/Dolls", "Wax"}}));
}

TEST_F(DataStaticTest, InitializeReadsTheDeviceFactsTheDataAndTheAssetTables) {
  auto& settings = engine::Settings::Get();
  Const::DefineSettings();
  // The two flags get opposite values, so reading one key in place of the other would fail.
  settings.Set(Const::KEY_TV, "true");
  settings.Set(Const::KEY_PLAY_SERVICES, "false");
  // Comes before Initialize, so that the font and icon loads started there find their loaders.
  engine::runtime::RegisterAssetLoaders();
  DataStatic* data = DataStatic::GetInstance();
  data->Initialize();
  EXPECT_TRUE(data->IsAndroidTv());
  EXPECT_FALSE(data->IsDeviceHasPlayServices());
  EXPECT_EQ(data->GameDataSO(), Shipped());

  // Calibri and Arial ship as their metric-compatible twins.
  ASSERT_EQ(data->FontData().size(), 2u);
  ASSERT_NE(data->FontData().at(Enum::Font::Calibri), nullptr);
  EXPECT_EQ(data->FontData().at(Enum::Font::Calibri)->name(), "Carlito-Regular");
  ASSERT_NE(data->FontData().at(Enum::Font::Arial), nullptr);
  EXPECT_EQ(data->FontData().at(Enum::Font::Arial)->name(), "LiberationSans-Regular");
  ASSERT_EQ(data->IconSpriteData().size(), 1u);
  const auto& coin = data->IconSpriteData().at(Enum::Icon::VelmoCoin);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->kind(), engine::Sprite::Kind::Svg);
  EXPECT_EQ(coin->nativeSize(), (engine::Vec2{128, 128}));
}

TEST_F(DataStaticTest, MissingGameDataIsAnErrorAndLeavesTheDefaults) {
  testing_support::LogCapture log;
  const testing_support::TempDir empty("no-assets");
  engine::Resources::SetAssetsRoot(empty);
  DataStatic* data = DataStatic::GetInstance();
  data->Initialize();
  // Put back right after Initialize, because the root is shared by the whole process and a later
  // test would otherwise look for the shipped data in the empty folder.
  engine::Resources::SetAssetsRoot({});
  EXPECT_EQ(data->GameDataSO(), GameDataSO{});
  EXPECT_EQ(log.Count(LogLevel::Error, "Data/GameDataSO could not be read"), 1);
  // Both fonts keep their keys even when the assets cannot be loaded. The value is then null, so
  // at() does not throw but the pointer has to be checked before use.
  EXPECT_EQ(data->FontData().size(), 2u);
  EXPECT_EQ(data->FontData().at(Enum::Font::Calibri), nullptr);
}

}  // namespace
}  // namespace Velmo
