/*
 * Builds the whole game scene from a scratch copy of the shipped assets and checks that one
 * spoiled file stops it with a message naming the fault. The fixture copies the files, points the
 * global assets root and save folder at the copy and starts the services. Each case then spoils a
 * file through Edit or removes it, calls BuildGameScene, looks for leftover managers, clears the
 * world and restores the file, so the cases do not affect each other.
 */
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Runtime.h"
#include "game/core/Singleton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/popup/PopupBase.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace Velmo {
namespace {

namespace fs = std::filesystem;

/// The game's content in a scratch assets folder, to be broken one file at
/// a time; everything but the data files is left out (pictures and fonts
/// fall back to their stand-ins).
class SceneRefusalTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // This state is static and outlives a single test, so it is cleared here and again in
    // TearDown.
    Singleton<>::ResetQuittingForNewRun();
    PopupBase::ResetForNewRun();
    const fs::path shipped = fs::path(GRIMSEW_SOURCE_DIR) / "assets";
    fs::copy_file(shipped / "resources.json", _root / "resources.json");
    fs::copy(shipped / "data", _root / "data", fs::copy_options::recursive);
    // What the stories and the jumpscare stage play is read with the scene.
    for (const char* folder : {"anim", "audio", "sprites/stories"}) {
      // A recursive copy makes the last folder of its target but not the missing parents, and
      // sprites/stories needs sprites to exist first.
      fs::create_directories(_root / folder);
      fs::copy(shipped / folder, _root / folder, fs::copy_options::recursive);
    }
    // Saves go inside the scratch folder as well, so a run neither reads nor changes the progress
    // of a real player.
    engine::Settings::Get().Set("app.data_dir", (_root / "save").string());
    engine::Resources::SetAssetsRoot(_root);
    RegisterPrefabs();
    StartUpServices();
  }
  void TearDown() override {
    // The base fixture is torn down first, while the resources and settings it ran with are still
    // in place; the global state is reset after that.
    EngineFixture::TearDown();
    engine::Resources::Reset();
    engine::Settings::Get().ResetOverrides();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  /// Replaces the first match of `pattern` in a data file (or a file under
  /// the root when `folder` is given).
  void Edit(const std::string& file, const std::string& pattern, const std::string& with,
            const std::string& folder = "data") {
    const fs::path path = _root / folder / file;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pattern is a regular expression, so a literal bracket has to be escaped, as in the
    // NewDollPercents case. Only the first match changes, which matters for keys that every doll
    // or level repeats.
    const std::string edited = std::regex_replace(text, std::regex(pattern), with,
                                                  std::regex_constants::format_first_only);
    // Catches a pattern that has gone stale after a change to the shipped data; without it the
    // case would build unspoiled content. A failure here returns from Edit only, and the calling
    // test goes on.
    ASSERT_NE(edited, text) << pattern << " is not in " << file;
    std::ofstream(path) << edited;
  }

  testing_support::TempDir _root{"refusal"};
};

TEST_F(SceneRefusalTest, TheShippedContentBuildsTheScene) {
  std::string error;
  EXPECT_TRUE(BuildGameScene(&error)) << error;
  int roster = 0;
  for (const DollManager* doll : engine::FindObjectsOfType<DollManager>(true)) {
    // The tutorial doll has a DollManager too and is counted as 0, so the total is the seven dolls
    // of the roster.
    roster += doll->GetIsTutorialDoll() ? 0 : 1;
  }
  EXPECT_EQ(roster, 7);
}

TEST_F(SceneRefusalTest, ABadDollOrDifficultyFileStopsTheSceneWithItsMessage) {
  struct Case {
    const char* file;
    const char* pattern;
    const char* with;
    // Null means the edit is harmless and the scene must still be built.
    const char* error;
  };
  const Case cases[] = {
      {"Dolls.json", R"("DollId": 3)", R"("DollId": "three")",
       "assets/data/Dolls.json: Dolls[3].DollId: expected an integer from 0 to 6, found "
       "\"three\""},
      {"Dolls.json", R"("NewDollPercents": \[60)", R"("NewDollPercents": [160)",
       "assets/data/Dolls.json: NewDollPercents[0]: out of range: expected an integer from 0 to "
       "100, found 160"},
      {"Dolls.json", R"("SlideDuration": 1.2,)", "", nullptr},  // optional: the default slide
      {"Difficulty.json", R"("MistakeWrongHoleAmount": 25)", R"("MistakeWrongHoleAmount": -25)",
       "assets/data/Difficulty.json: Levels[2].MistakeWrongHoleAmount: out of range: expected an "
       "integer from 1 to 100, found -25"},
      {"Difficulty.json", R"("FromMeritPoint": 11)", R"("FromMeritPoint": 5)",
       "assets/data/Difficulty.json: Levels[3].FromMeritPoint: out of range: expected an integer "
       "from 7 to 1006, found 5"},
  };
  const fs::path shipped = fs::path(GRIMSEW_SOURCE_DIR) / "assets" / "data";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error ? c.error : "optional member");
    fs::copy_file(shipped / c.file, _root / "data" / c.file, fs::copy_options::overwrite_existing);
    Edit(c.file, c.pattern, c.with);
    // Created anew for each case, right before the build, so a refusal logged by an earlier case
    // cannot satisfy the check below.
    testing_support::LogCapture log;
    std::string error;
    const bool built = BuildGameScene(&error);
    if (!c.error) {
      EXPECT_TRUE(built) << error;
    } else {
      EXPECT_FALSE(built);
      EXPECT_EQ(error, c.error);
      EXPECT_TRUE(log.Contains(std::string("The game scene is not started: ") + c.error));
      // Nothing of the game runs on half its data.
      EXPECT_TRUE(engine::FindObjectsOfType<DollManager>(true).empty());
      // Looked up with no Step since the build, so this does not count on the end of a frame to
      // clear anything away.
      EXPECT_TRUE(engine::FindObjectsOfType<GameDataManager>(true).empty());
    }
    // Destroyed objects go at the end of the frame, so a Step has to follow before the next case
    // counts managers.
    engine::World::Current().DestroyAll();
    Step();
    fs::copy_file(shipped / c.file, _root / "data" / c.file, fs::copy_options::overwrite_existing);
  }
}

TEST_F(SceneRefusalTest, ABadStoryOrStageFileStopsTheSceneWithItsMessage) {
  struct Case {
    const char* file;  // under the assets root
    const char* pattern;
    const char* with;  // null: the file is removed
    const char* error;
  };
  const Case cases[] = {
      {"data/Narrative.json", R"("Audio/SewStringSFX")", R"("Audio/NoSuchSound")",
       "assets/data/Narrative.json: JumpscareStage.Sounds[0]: no sound clip at "
       "\"Audio/NoSuchSound\""},
      {"anim/game/JumpscareStage.json", R"("int": 0)", R"("int": 3)",
       "assets/data/Narrative.json: JumpscareStage.Sounds: the clip \"Anim/game/JumpscareStage\" "
       "plays sound 3, but only 1 are listed"},
      {"anim/game/JumpscareStage.json", "", nullptr,
       "assets/anim/game/JumpscareStage.json: could not be opened"},
      {"data/Narrative.json", R"("Sprite/stories/Doll3")", R"("Sprite/stories/Doll9")",
       "assets/data/Narrative.json: ClosingStory[0].ImageBatch[3]: no picture at "
       "\"Sprite/stories/Doll9\""},
      {"anim/story/StoryImageFadeIn.json", "FadeInFinished", "FadeInDone",
       "assets/anim/story/StoryImageFadeIn.json: events: no \"FadeInFinished\", which the game "
       "waits for"},
  };
  // With the game's loaders, so a missing sound or picture is told apart.
  engine::runtime::RegisterAssetLoaders();
  // The unspoiled content must build with these loaders first; otherwise a refusal below might not
  // come from the edit.
  std::string shippedError;
  ASSERT_TRUE(BuildGameScene(&shippedError)) << shippedError;
  engine::World::Current().DestroyAll();
  Step();
  const fs::path shipped = fs::path(GRIMSEW_SOURCE_DIR) / "assets";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const fs::path path = _root / c.file;
    if (c.with) {
      const fs::path file(c.file);
      // Edit wants the name and the folder apart: anim/game/JumpscareStage.json becomes
      // JumpscareStage.json and anim/game.
      Edit(file.filename().string(), c.pattern, c.with, file.parent_path().string());
    } else {
      fs::remove(path);
    }
    std::string error;
    EXPECT_FALSE(BuildGameScene(&error));
    // Searching backwards from position 0 can only match at the very start, so this tests a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // The half-built scene goes at the end of the frame.
    Step();
    EXPECT_TRUE(engine::FindObjectsOfType<DollManager>(true).empty());
    engine::World::Current().DestroyAll();
    Step();
    // Works for both kinds of case: an edited file is overwritten and a removed one is created
    // again.
    fs::copy_file(shipped / c.file, path, fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace Velmo
