#pragma once

#include "app/driver/GameStateView.h"
#include "app/driver/InputScript.h"
#include "app/driver/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/NavigationHelper.h"
#include "game/core/Singleton.h"
#include "game/data/DataSelf.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/popup/PopupBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app::test {

/// The device a launch plays on.
struct GameRunDevice {
  /// A television: the remote only, as `--tv` (set before the scene is
  /// built, so its navigation is the television's).
  bool tv = false;
  /// The screen in pixels; 0 keeps the headless default.
  int width = 0;
  int height = 0;
};

/// One launch of the whole game, headless, on a stepped clock: start-up,
/// the game scene, and input only through scripts. Launches made one after
/// the other on the same data directory are restarts.
class GameRun {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  /// A returning player by default: the first-run story and tutorial have
  /// been seen, so the game opens on the main menu. `saved` changes the
  /// stored player record before the game scene starts, as an earlier
  /// launch would have left it.
  explicit GameRun(const std::filesystem::path& dataDir, uint64_t seed = 1, bool firstRun = false,
                   const GameRunDevice& device = {},
                   const std::function<void(Velmo::UserData&)>& saved = {}) {
    Velmo::Singleton<>::ResetQuittingForNewRun();
    Velmo::PopupBase::ResetForNewRun();
    engine::Settings::Get().ResetOverrides();
    engine::Settings::Get().Set("app.data_dir", dataDir.string());
    if (device.tv) engine::Settings::Get().Set(Velmo::Const::KEY_TV, "true");
    engine::Random::Seed(seed);
    _engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    engine::runtime::RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = dataDir;
    engine::runtime::Install(*_engine, options);
    if (device.width > 0 && device.height > 0) engine::Screen::SetSize(device.width, device.height);
    Velmo::RegisterPrefabs();
    Velmo::RegisterScenes(_engine->scenes());
    Velmo::StartUpServices();
    if (!firstRun) {
      if (auto* self = Velmo::DataSelf::GetInstance(); self && self->User) {
        self->User->FirstTimePlaying = false;
        self->User->TutorialStatus = 1;
      }
    }
    if (saved)
      if (auto* self = Velmo::DataSelf::GetInstance(); self && self->User) saved(*self->User);
    Velmo::EnterGameScene(_engine->scenes());
    Step(2);
  }

  ~GameRun() {
    _engine->Quit();
    _engine.reset();
    Velmo::PopupBase::ResetForNewRun();
    Velmo::Singleton<>::ResetQuittingForNewRun();
    engine::Resources::Reset();
    engine::Settings::Get().ResetOverrides();
    engine::Screen::SetSize(engine::Screen::DESIGN_WIDTH, engine::Screen::DESIGN_HEIGHT);
  }

  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) _engine->StepFrame(FRAME);
  }

  /// Replays a script to its end; the test fails with the script's own
  /// message and the game's state when a step does not hold.
  void Play(const std::string& text, int maxFrames = 3000) {
    std::string error;
    auto script = ParseInputScript(text, "script", error);
    ASSERT_TRUE(script) << error;
    ScriptRunner& runner = ScriptRunner::Install(*_engine, std::move(*script));
    for (int i = 0; i < maxFrames && !runner.finished(); ++i) Step();
    ASSERT_FALSE(runner.failed()) << runner.failure();
    ASSERT_TRUE(runner.finished()) << "the script did not end within " << maxFrames << " frames; "
                                   << Describe(ReadGameState());
    _runners.push_back(&runner);
  }

  GameState State() const { return ReadGameState(); }
  engine::Engine& Engine() { return *_engine; }

 private:
  std::unique_ptr<engine::Engine> _engine;
  std::vector<ScriptRunner*> _runners;
};

/// A fresh data directory per test, removed with everything in it when the
/// returned folder goes.
inline testing_support::TempDir FreshDataDir(const std::string& name) {
  return testing_support::TempDir(name);
}

/// A television at the headless default screen.
inline constexpr GameRunDevice TV{true, 0, 0};

/// With the remote only: a run started from the menu and its first clue read
/// and closed, so the doll waits for a pick.
inline const std::string START_WITH_THE_REMOTE = R"(
  wait 10
  press OK
  wait until popups == PopupClue within 400
  wait 40
  press OK
  wait until shown == 0
  wait until input == true
)";

/// Tests that launch the game on a fresh data directory named after the test.
class GameRunTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir =
      FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

/// Picks wrong parts until the anger bar is full, the remote held by
/// `selected` when one is given.
inline void LoseTheRun(GameRun& run, engine::GameObject* selected = nullptr) {
  for (int tries = 0; tries < 20 && !run.State().GameOver; ++tries) {
    const GameState s = run.State();
    std::string wrong;
    for (const std::string& part : s.OfferedParts)
      if (part != s.WantedPart) wrong = part;
    ASSERT_FALSE(wrong.empty()) << Describe(s);
    if (selected) Velmo::NavigationHelper::CurrentEventSystem()->SetSelectedGameObject(selected);
    run.Play("tap @PartButton" + wrong + "\nwait 15\n");
  }
  ASSERT_TRUE(run.State().GameOver) << Describe(run.State());
}

/// The flow controller of the running game scene, or null before it is built.
inline Velmo::GameStatusManager* Flow() {
  auto* game = engine::FindObjectOfType<Velmo::GameManager>(true);
  return game ? game->GetGameStatusManager() : nullptr;
}

}  // namespace app::test
