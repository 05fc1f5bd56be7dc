/*
 * Loads scenes by build index and checks when the old one goes and the new one comes. SetUp
 * registers two scenes whose callbacks each create a root with a Recorder, which writes its
 * lifecycle calls to the shared log, while a sceneLoaded listener collects the indices. The tests
 * request a load, step frames and compare both lists with the expected order.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class SceneTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> log;
  std::vector<int> loaded;

  void SetUp() override {
    auto& scenes = Engine().scenes();
    // Update entries are switched off so that the log holds lifecycle calls alone and can be
    // compared as an exact list.
    scenes.RegisterScene(0, "Splash", [this](const engine::LoadedScene&) {
      GameObject::Create("SplashRoot")->AddComponent<Recorder>(&log, "splash")->recordUpdates =
          false;
    });
    scenes.RegisterScene(1, "Game", [this](const engine::LoadedScene&) {
      GameObject::Create("GameRoot")->AddComponent<Recorder>(&log, "game")->recordUpdates = false;
    });
    scenes.sceneLoaded.AddListener(
        [this](const engine::LoadedScene& s) { loaded.push_back(s.buildIndex); });
  }
};

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  Engine().scenes().LoadScene(0);
  auto* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Recorder>(&log, "keeper")->recordUpdates = false;
  engine::DontDestroyOnLoad(keeper);
  Step();
  // Drops the entries of the first scene and the keeper, leaving only what the background load
  // causes.
  log.clear();

  auto op = Engine().scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  // Set before the first Step, or the load could activate by itself.
  op->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    Step();
    progress.push_back(op->progress());
  }
  EXPECT_LT(progress[0], 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(World().Find("SplashRoot"), nullptr);
  // An empty log means that nothing of the old scene was torn down and nothing of the new one was
  // built while the load waits.
  EXPECT_TRUE(log.empty());

  op->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The old scene is taken down completely before the new one is built. The keeper logs nothing,
  // since it was moved out of the scene's lifetime.
  EXPECT_THAT(log,
              ElementsAre("splash.OnDisable", "splash.OnDestroy", "game.Awake", "game.OnEnable"));
  EXPECT_EQ(World().Find("SplashRoot"), nullptr);
  EXPECT_NE(World().Find("Keeper"), nullptr);
  EXPECT_THAT(loaded, ElementsAre(0, 1));
  EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex, 1);
  // Start belongs to the frame after activation, so it is missing from the list above.
  Step();
  EXPECT_THAT(log, ElementsAre("splash.OnDisable", "splash.OnDestroy", "game.Awake",
                               "game.OnEnable", "game.Start"));
}

TEST_F(SceneTest, UnknownBuildIndexIsAnErrorAndChangesNothing) {
  Engine().scenes().LoadScene(0);
  // The background form reports failure by returning null, the direct one returns nothing; after
  // both, scene 0 must still be active.
  EXPECT_EQ(Engine().scenes().LoadSceneAsync(7), nullptr);
  Engine().scenes().LoadScene(7);
  Step();
  EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex, 0);
}

TEST_F(SceneTest, LoadSceneInsideAFrameWaitsForTheActivationPoint) {
  struct Loader : engine::Behaviour {
    void Update() override {
      // The loader lives in the scene being replaced, so swapping scenes at once would destroy it
      // in the middle of its own Update. The flag keeps it from asking again while it waits.
      if (!asked) engine::SceneManager::Current().LoadScene(1);
      asked = true;
    }
    bool asked = false;
  };
  Engine().scenes().LoadScene(0);
  GameObject::Create("Loader")->AddComponent<Loader>();
  Step(5);
  EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex, 1);
  EXPECT_EQ(World().Find("Loader"), nullptr);
}

}  // namespace
