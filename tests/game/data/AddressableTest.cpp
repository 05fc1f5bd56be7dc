/*
 * Loads assets by reference through AddressableBase and builds the enum-keyed asset tables, then
 * checks what ends up stored, logged or absent. Loading runs as tasks, so the fixture registers
 * the loaders, adds an AssetLoader system and creates a host behaviour to run them on. RunToEnd
 * drives one task frame by frame, and the tests look at a store or table only after it returns.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/JsonAsset.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Runtime.h"
#include "game/core/EnumTables.h"
#include "game/data/AddressableBase.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Velmo {
namespace {

using engine::AssetReference;
using engine::JsonAsset;

class Host : public engine::Behaviour {};

class AddressableTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    engine::runtime::RegisterAssetLoaders();
    _loader = &Engine().AddSystem<engine::AssetLoader>(1);
    _host = engine::GameObject::Create("host")->AddComponent<Host>();
  }

  /// Runs `task` on the host until it has finished.
  void RunToEnd(engine::Task task) {
    bool done = false;
    // The lambda captures nothing and takes the task and the flag as parameters: a coroutine keeps
    // its parameters in its own frame, while captures would die with this temporary lambda at the
    // end of the statement.
    _host->StartTask([](engine::Task inner, bool* flag) -> engine::Task {
      co_await std::move(inner);
      *flag = true;
    }(std::move(task), &done));
    // Gives up after 200 frames, so a task that never ends fails the test instead of hanging it.
    for (int frame = 0; frame < 200 && !done; ++frame) {
      _loader->WaitForWorkers(std::chrono::milliseconds(1000));
      Step();
    }
    ASSERT_TRUE(done);
  }

  engine::AssetLoader* _loader = nullptr;
  Host* _host = nullptr;
};

TEST_F(AddressableTest, LoadsAreStoredUnderTheirNamesAndReleased) {
  AddressableBase<JsonAsset> store;
  const AssetReference whole{"Data/GameDataSO", ""};
  const AssetReference part{"Data/GameDataSO", "TutorialSectionStep"};
  RunToEnd(store.LoadAsset(whole));
  RunToEnd(store.LoadAsset(part));
  // Loading the same name again must not add an entry: three loads leave two names, the path for
  // the whole asset and the member name for the part.
  RunToEnd(store.LoadAsset(part));
  EXPECT_EQ(store.Count(), 2u);
  ASSERT_NE(store.Find("Data/GameDataSO"), nullptr);
  ASSERT_NE(store.Find("TutorialSectionStep"), nullptr);
  EXPECT_EQ(store.Find("TutorialSectionStep")->data(), engine::json::Value::array({13}));

  store.ReleaseAsset("TutorialSectionStep");
  store.ReleaseAsset("NeverLoaded");
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.Find("TutorialSectionStep"), nullptr);
}

TEST_F(AddressableTest, AFailedLoadIsLoggedAndLeavesTheNameAbsent) {
  testing_support::LogCapture log;
  AddressableBase<JsonAsset> store;
  RunToEnd(store.LoadAsset({"Data/NoSuchTable", ""}));
  // The table exists here but the member does not, and the message then gives the member's name,
  // not the path.
  RunToEnd(store.LoadAsset({"Data/GameDataSO", "NoSuchMember"}));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "[Failed] load addressable assets. Name:Data/NoSuchTable Exception:"),
            1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "[Failed] load addressable assets. Name:NoSuchMember Exception:"),
            1);
}

TEST_F(AddressableTest, EnumerationTablesAreBuiltInValueOrderBothWays) {
  auto fontPath = [](Enum::Font font) { return "Font/" + std::string(Enum::Name(font)); };
  auto sync = EnumTables::GetObjectTypesFromEnum<Enum::Font, engine::Font>(fontPath);
  ASSERT_EQ(sync.first, (std::vector<Enum::Font>{Enum::Font::Calibri, Enum::Font::Arial}));
  ASSERT_EQ(sync.second.size(), 2u);

  // The task fills a pair that the test shares with it. Keys and assets match by index, so slot 0
  // holds the font for Calibri, the first value.
  auto pair = std::make_shared<EnumTables::Pair<Enum::Font, engine::Font>>();
  RunToEnd(EnumTables::GetObjectTypesFromEnumAsync<Enum::Font, engine::Font>(fontPath, pair));
  ASSERT_EQ(pair->first, sync.first);
  ASSERT_EQ(pair->second.size(), 2u);
  ASSERT_NE(pair->second[0], nullptr);
  EXPECT_EQ(pair->second[0]->name(), "Carlito-Regular");
  EXPECT_EQ(pair->second[1]->name(), "LiberationSans-Regular");

  auto icons = std::make_shared<EnumTables::Dictionary<Enum::Icon, engine::Sprite>>();
  RunToEnd(EnumTables::BuildDictionaryTypesFromEnumAsync<Enum::Icon, engine::Sprite>(
      [](Enum::Icon icon) { return "Icon/" + std::string(Enum::Name(icon)); }, icons));
  ASSERT_EQ(icons->size(), 1u);
  ASSERT_NE(icons->at(Enum::Icon::VelmoCoin), nullptr);
  EXPECT_FALSE(icons->at(Enum::Icon::VelmoCoin)->isPlaceholder());
}

}  // namespace
}  // namespace Velmo
