/*
 * Tests loading and releasing the assets that a scene's data lists. LoadAssetsFromSceneData
 * returns a task that a separate host component runs, as scene switching does, while the asset
 * loader works in the background and stepped frames let the task go on. What has loaded stays in
 * the manager's Sprite and SceneObject tables under its path until ReleaseAssetsFromSceneData
 * drops it. Weak pointers show whether those tables held the last reference. The helper that
 * builds tables from enumeration names is tested here too.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/ResourceRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/core/Const.h"
#include "game/core/Helper.h"
#include "game/data/AddressableManager.h"
#include "game/data/GameDataSO.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace Velmo {
namespace {

using engine::AssetReference;
using engine::LogLevel;

// Exists to own tasks. Because the loading runs on this object and not on the manager, a test can
// destroy the manager and still see how the waiting task ends.
class Host : public engine::Behaviour {};

class AddressableManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // The loaders, the prefab and the loader system must be in place before the first load is
    // asked for, so they come ahead of the objects that use them.
    engine::runtime::RegisterAssetLoaders();
    engine::Resources::RegisterPrefab("Ward/Candle", [](engine::Transform* parent) {
      return engine::GameObject::Create("Candle", parent);
    });
    _loader = &Engine().AddSystem<engine::AssetLoader>(1);
    _assets = engine::GameObject::Create("assets")->AddComponent<AddressableManager>();
    _host = engine::GameObject::Create("scene switching")->AddComponent<Host>();
  }

  /// Runs the scene's loading as scene switching does, from a task of its
  /// own, stepping frames until it ends. Returns the most loads that were
  /// ever running at once.
  size_t LoadScene(const SceneData* data) {
    bool done = false;
    // The task and the flag are parameters, not captures. A coroutine keeps its parameters in its
    // own frame, while captures would live in the lambda object, which is gone before the
    // coroutine resumes.
    _host->StartTask([](engine::Task inner, bool* flag) -> engine::Task {
      co_await std::move(inner);
      *flag = true;
    }(_assets->LoadAssetsFromSceneData(data), &done));
    // Read once before the loop, because starting the task may already have set the first load
    // going.
    size_t most = _loader->pendingCount();
    for (int frame = 0; frame < 200 && !done; ++frame) {
      // Waits up to a second for the workers, so that the 200 frames are not used up while a file
      // is still being read.
      _loader->WaitForWorkers(std::chrono::milliseconds(1000));
      Step();
      most = std::max(most, _loader->pendingCount());
    }
    EXPECT_TRUE(done);
    return most;
  }

  static SceneData GameScene() {
    SceneData data;
    data.Scene = Enum::Scene::Game;
    data.ShowLoading = true;
    data.Sprites = {{"Icon/VelmoCoin", ""}, {"Sprite/ui/PopupPanel", ""}};
    data.SceneObjects = {{"Ward/Candle", ""}};
    return data;
  }

  engine::AssetLoader* _loader = nullptr;
  AddressableManager* _assets = nullptr;
  Host* _host = nullptr;
};

TEST_F(AddressableManagerTest, ASceneListIsLoadedOneAssetAtATimeAndReleasedAfterTheScene) {
  const SceneData game = GameScene();
  // Three assets are listed, so a peak of one pending load shows that the next load is asked for
  // after the one before it has ended.
  EXPECT_EQ(LoadScene(&game), 1u);
  ASSERT_EQ(_assets->Sprite.Count(), 2u);
  ASSERT_EQ(_assets->SceneObject.Count(), 1u);
  // Weak pointers do not keep the sprites alive, so if they expire after the release, the table
  // held the last reference. The locks below last for one statement and do not change that.
  std::weak_ptr<engine::Sprite> coin = _assets->Sprite.Find("Icon/VelmoCoin");
  std::weak_ptr<engine::Sprite> panel = _assets->Sprite.Find("Sprite/ui/PopupPanel");
  ASSERT_FALSE(coin.expired());
  EXPECT_FALSE(coin.lock()->isPlaceholder());
  ASSERT_FALSE(panel.expired());
  ASSERT_NE(_assets->SceneObject.Find("Ward/Candle"), nullptr);
  EXPECT_EQ(_assets->SceneObject.Find("Ward/Candle")->path(), "Ward/Candle");

  // Leaving the scene lets go of everything it listed; nothing else held it.
  _assets->ReleaseAssetsFromSceneData(&game);
  EXPECT_EQ(_assets->Sprite.Count(), 0u);
  EXPECT_EQ(_assets->SceneObject.Count(), 0u);
  EXPECT_TRUE(coin.expired());
  EXPECT_TRUE(panel.expired());

  // Releasing again, or a scene that never loaded, does nothing.
  _assets->ReleaseAssetsFromSceneData(&game);
  _assets->ReleaseAssetsFromSceneData(nullptr);
  EXPECT_EQ(_assets->Sprite.Count(), 0u);
}

TEST_F(AddressableManagerTest, ReleasingOneSceneKeepsWhatTheNextSceneLoaded) {
  SceneData splash;
  splash.Sprites = {{"Icon/VelmoCoin", ""}};
  SceneData game;
  game.Sprites = {{"Sprite/ui/PopupSeam", ""}};
  LoadScene(&splash);
  LoadScene(&game);
  // Both lists are loaded at this point. The release goes by the names in the splash's list, so
  // the sprite that the game scene added stays.
  _assets->ReleaseAssetsFromSceneData(&splash);
  EXPECT_EQ(_assets->Sprite.Find("Icon/VelmoCoin"), nullptr);
  EXPECT_NE(_assets->Sprite.Find("Sprite/ui/PopupSeam"), nullptr);
}

TEST_F(AddressableManagerTest, FailedLoadsAreLoggedAndTheOthersStillLoad) {
  testing_support::LogCapture log;
  SceneData data;
  // The missing name comes first in both lists, so the good one after it loads only if a failure
  // does not end the loop.
  data.Sprites = {{"Sprite/NoSuchArt", ""}, {"Icon/VelmoCoin", ""}};
  data.SceneObjects = {{"Ward/NoSuchWard", ""}, {"Ward/Candle", ""}};
  LoadScene(&data);
  EXPECT_EQ(_assets->Sprite.Count(), 1u);
  EXPECT_NE(_assets->Sprite.Find("Icon/VelmoCoin"), nullptr);
  EXPECT_EQ(_assets->SceneObject.Count(), 1u);
  EXPECT_NE(_assets->SceneObject.Find("Ward/Candle"), nullptr);
  // The expected text stops at the exception label, so the wording of the exception itself is left
  // open.
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[Failed] load addressable assets. Name:Sprite/NoSuchArt Exception:"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[Failed] load addressable assets. Name:Ward/NoSuchWard Exception:"),
            1);

  // The names that failed were never stored, so releasing them is harmless.
  _assets->ReleaseAssetsFromSceneData(&data);
  EXPECT_EQ(_assets->Sprite.Count() + _assets->SceneObject.Count(), 0u);
}

TEST_F(AddressableManagerTest, NoSceneOrEmptyListsFinishAtOnce) {
  const SceneData empty;
  for (const SceneData* data : {static_cast<const SceneData*>(nullptr), &empty}) {
    // No frame is stepped here: the task must run to its end inside StartTask, so that a scene
    // without assets costs no wait.
    engine::TaskHandle handle = _host->StartTask(_assets->LoadAssetsFromSceneData(data));
    EXPECT_FALSE(handle.IsRunning());
  }
  EXPECT_EQ(_loader->pendingCount(), 0u);
}

TEST_F(AddressableManagerTest, TheListIsCopiedSoTheCallersDataMayGo) {
  auto data = std::make_unique<SceneData>(GameScene());
  bool done = false;
  _host->StartTask([](engine::Task inner, bool* flag) -> engine::Task {
    co_await std::move(inner);
    *flag = true;
  }(_assets->LoadAssetsFromSceneData(data.get()), &done));
  // The data is destroyed right after the start and before the first step, while the list is still
  // being worked through. A task that kept the pointer would read freed memory from here on.
  // LoadScene cannot be used because it offers no place between those two moments.
  data.reset();
  for (int frame = 0; frame < 200 && !done; ++frame) {
    _loader->WaitForWorkers(std::chrono::milliseconds(1000));
    Step();
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(_assets->Sprite.Count(), 2u);
  EXPECT_EQ(_assets->SceneObject.Count(), 1u);
}

TEST_F(AddressableManagerTest, DestroyingTheManagerMidwayEndsTheLoading) {
  const SceneData game = GameScene();
  bool done = false;
  _host->StartTask([](engine::Task inner, bool* flag) -> engine::Task {
    co_await std::move(inner);
    *flag = true;
  }(_assets->LoadAssetsFromSceneData(&game), &done));
  // The host is another object, so its task lives on while the one it awaits loses its owner. The
  // wait has to end all the same; otherwise a scene change would never finish.
  engine::Destroy(_assets->gameObject());
  for (int frame = 0; frame < 20 && !done; ++frame) {
    _loader->WaitForWorkers(std::chrono::milliseconds(1000));
    Step();
  }
  EXPECT_TRUE(done);
}

TEST_F(AddressableManagerTest, HelperBuildsEnumerationTablesFromValueNames) {
  auto fonts = Helper::BuildDictionaryTypesFromEnum<Enum::Font, engine::Font>(
      [](Enum::Font font) { return "Font/" + std::string(Enum::Name(font)); });
  ASSERT_EQ(fonts.size(), 2u);
  ASSERT_NE(fonts.at(Enum::Font::Calibri), nullptr);
  // The enumeration name leads to the resource, but the font keeps the name it carries itself, so
  // Calibri yields Carlito-Regular.
  EXPECT_EQ(fonts.at(Enum::Font::Calibri)->name(), "Carlito-Regular");
  ASSERT_NE(fonts.at(Enum::Font::Arial), nullptr);
  EXPECT_EQ(fonts.at(Enum::Font::Arial)->name(), "LiberationSans-Regular");

  // The result is shared with the task, which fills it some frames later. The first half holds the
  // enumeration values and the second the assets, matched by index.
  auto icons = std::make_shared<EnumTables::Pair<Enum::Icon, engine::Sprite>>();
  _host->StartTask(Helper::GetObjectTypesFromEnumAsync<Enum::Icon, engine::Sprite>(
      [](Enum::Icon icon) { return "Icon/" + std::string(Enum::Name(icon)); }, icons));
  for (int frame = 0; frame < 200 && icons->second.empty(); ++frame) {
    _loader->WaitForWorkers(std::chrono::milliseconds(1000));
    Step();
  }
  ASSERT_EQ(icons->first, (std::vector<Enum::Icon>{Enum::Icon::VelmoCoin}));
  ASSERT_EQ(icons->second.size(), 1u);
  EXPECT_NE(icons->second[0], nullptr);
}

TEST_F(AddressableManagerTest, WholeAssetsThatShareTheirOwnNameAreAllKeptLoaded) {
  // The game scene's list: every doll's whole picture is named "Whole".
  std::vector<std::string> errors;
  // Reads the game's own data instead of a list made up here, so the test also fails when that
  // data no longer parses or lists another number of sprites.
  auto gameData = GameDataSO::Load(std::string(Const::RESLOC_DATA_GAMEINIT), errors);
  ASSERT_TRUE(gameData);
  EXPECT_TRUE(errors.empty());
  const SceneData* game = nullptr;
  // Points into gameData, which therefore has to stay alive until the last use of the list.
  for (const SceneData& entry : gameData->SceneData)
    if (entry.Scene == Enum::Scene::Game) game = &entry;
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Sprites.size(), 7u);
  LoadScene(game);
  ASSERT_EQ(_assets->Sprite.Count(), 7u);
  std::vector<std::weak_ptr<engine::Sprite>> pictures;
  for (const AssetReference& reference : game->Sprites) {
    SCOPED_TRACE(reference.AssetPath);
    // All seven sprites share this own name. A table keyed by it would end up with one entry, so
    // the count of seven depends on the full path being the key.
    ASSERT_EQ(engine::ResourceRegistry::OwnName(reference.AssetPath), "Whole");
    std::shared_ptr<engine::Sprite> sprite = _assets->Sprite.Find(reference.AssetPath);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isPlaceholder());
    // What the scene builds with is the picture already held, not a second parse.
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>(reference.AssetPath), sprite);
    pictures.push_back(sprite);
  }
  // The same picture named as its own sub-asset is the same entry.
  const std::string first = game->Sprites.front().AssetPath;
  // The data is static inside the lambda, so the returned pointer stays valid after the lambda has
  // ended.
  LoadScene([&] {
    static SceneData again;
    again.Sprites = {{first, "Whole"}};
    return &again;
  }());
  EXPECT_EQ(_assets->Sprite.Count(), 7u);

  _assets->ReleaseAssetsFromSceneData(game);
  EXPECT_EQ(_assets->Sprite.Count(), 0u);
  // The shared pointers taken in the loop ended with their iteration, so the table's references
  // were the last ones and all seven sprites must be gone.
  for (const auto& picture : pictures) EXPECT_TRUE(picture.expired());
}

}  // namespace
}  // namespace Velmo
