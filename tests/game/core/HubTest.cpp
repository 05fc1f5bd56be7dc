/*
 * Checks how the hub comes into being and hands work to its managers. The first GetInstance call
 * builds a single game object that carries the hub and its managers as components, and the tests
 * reach those managers through the hub's public fields. Initialize creates the two loading
 * overlays from registered prefabs and LoadAsset passes them on, so LoadAsset is tried both with
 * and without Initialize before it. The singleton's quitting state is static, which is why the
 * fixture resets it before and after a test.
 */
#include "engine/io/Resources.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Manager.h"
#include "game/core/WorkerManager.h"
#include "game/data/AddressableManager.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestManager.h"
#include "game/shell/SceneManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopupManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace Velmo {
namespace {

class HubTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { Singleton<>::ResetQuittingForNewRun(); }
  // The reset follows the engine's teardown, so whatever quitting state the teardown leaves behind
  // is cleared before the next test asks for an instance.
  void TearDown() override {
    EngineFixture::TearDown();
    Singleton<>::ResetQuittingForNewRun();
  }
};

TEST_F(HubTest, FirstAccessBuildsTheHubWithItsTenManagersInOrder) {
  testing_support::LogCapture log;
  Manager* hub = Manager::GetInstance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->gameObject()->name(), "(Singleton)Velmo.Manager");
  EXPECT_EQ(log.Count("no existing instances were found"), 1);

  const auto& comps = hub->gameObject()->components();
  // The transform, the hub, then the managers in their fixed order.
  ASSERT_EQ(comps.size(), 12u);
  const std::type_info* expected[] = {&typeid(AdsManager),      &typeid(AddressableManager),
                                      &typeid(SceneManager),    &typeid(PopupManager),
                                      &typeid(RequestManager),  &typeid(PlayerPrefManager),
                                      &typeid(LoginManager),    &typeid(AudioManager),
                                      &typeid(TutorialManager), &typeid(WorkerManager)};
  // The offset of 2 skips the transform and the hub: i = 0 compares comps[2] with AdsManager, and
  // i = 9 compares comps[11] with WorkerManager. The typeid of a dereferenced component gives its
  // dynamic type, so a derived class in a slot would fail too.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(typeid(*comps[i + 2]), *expected[i]) << i;

  EXPECT_EQ(hub->Ads.get(), comps[2].get());
  EXPECT_EQ(hub->Worker.get(), comps[11].get());
  EXPECT_EQ(WorkerManager::Worker(), hub->Worker.get());
}

TEST_F(HubTest, LoadAssetBeforeInitializeHandsOverUnsetOverlays) {
  Manager* hub = Manager::GetInstance();
  // Initialize has not run, so both overlay fields are still empty. LoadAsset must load the
  // managers all the same and pass the empty references along.
  hub->LoadAsset();
  EXPECT_TRUE(hub->Popup->loaded());
  EXPECT_TRUE(hub->Audio->loaded());
  EXPECT_TRUE(hub->Request->loaded());
  EXPECT_FALSE(hub->Request->frontLoading());
  EXPECT_FALSE(hub->Scene->sceneLoading());
}

TEST_F(HubTest, InitializeThenLoadAssetHandsTheOverlaysToTheManagers) {
  // Both prefabs have to be registered before Initialize, which builds the overlays from them as
  // children of the hub.
  engine::Resources::RegisterPrefab("Loading/SceneLoading", [](engine::Transform* parent) {
    auto* go = engine::GameObject::CreateUI("SceneLoading", parent);
    go->AddComponent<SceneLoading>();
    return go;
  });
  engine::Resources::RegisterPrefab("Loading/FrontLoading", [](engine::Transform* parent) {
    return engine::GameObject::CreateUI("FrontLoading", parent);
  });
  Manager* hub = Manager::GetInstance();
  hub->Initialize();
  ASSERT_TRUE(hub->SceneLoading);
  ASSERT_TRUE(hub->FrontLoading);
  EXPECT_EQ(hub->SceneLoading->transform()->parent(), hub->transform());
  EXPECT_EQ(hub->FrontLoading->transform()->parent(), hub->transform());
  hub->LoadAsset();
  EXPECT_EQ(hub->Scene->sceneLoading(), hub->SceneLoading);
  EXPECT_EQ(hub->Request->frontLoading(), hub->FrontLoading);
  EXPECT_TRUE(hub->Popup->loaded());
  EXPECT_TRUE(hub->Audio->loaded());
  // Drops the prefabs registered above, so that a later test does not find them.
  engine::Resources::Reset();
}

TEST_F(HubTest, HubSurvivesSceneChanges) {
  Engine().scenes().RegisterScene(0, "Splash", [](const engine::LoadedScene&) {});
  Engine().scenes().RegisterScene(1, "Game", [](const engine::LoadedScene&) {});
  Engine().scenes().LoadScene(0);
  // The hub is created while scene 0 is active. If it belonged to that scene, loading scene 1
  // would take it away and the second GetInstance would build another.
  Manager* hub = Manager::GetInstance();
  Engine().scenes().LoadScene(1);
  Step();
  EXPECT_EQ(Manager::GetInstance(), hub);
  EXPECT_TRUE(hub->Audio);
}

}  // namespace
}  // namespace Velmo
