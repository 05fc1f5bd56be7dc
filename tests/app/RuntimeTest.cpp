/*
 * Boots the engine without a window or audio device, checks that its systems and loaders are in
 * place, then runs the splash scene for a fixed number of frames. Installation comes first because
 * the later lookups and the sprite load depend on it, and the scenes are registered before one is
 * loaded by its number.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/HttpSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Enum.h"
#include "game/scenes/Scenes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The whole engine put together headless, as `grimsew --headless` does: every
// system present, the scenes reachable, and a quiet log.
TEST(RuntimeTest, HeadlessEngineBootsEverySystemAndRunsTheSplashScene) {
  // Declared outside the inner block, so it also records what the engine logs while it is being
  // destroyed.
  testing_support::LogCapture log;
  const auto dataDir = std::filesystem::temp_directory_path() / "grimsew-runtime-test";
  {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::runtime::RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = dataDir;
    const auto report = engine::runtime::Install(engine, options);
    EXPECT_FALSE(report.window);
    EXPECT_FALSE(report.audioDevice);
    EXPECT_NE(engine.GetSystem<engine::AssetLoader>(), nullptr);
    EXPECT_NE(engine.GetSystem<engine::EventSystemDriver>(), nullptr);
    EXPECT_NE(engine::runtime::HttpSystem::Current(), nullptr);

    // Loaders are registered: a shipped sprite loads through the resources.
    EXPECT_TRUE(engine::Resources::Load<engine::Sprite>("Icon/VelmoCoin"));

    Velmo::RegisterScenes(engine.scenes());
    engine.scenes().LoadScene(static_cast<int>(Velmo::Enum::Scene::Splash));
    // 120 frames of 1/60 second make two seconds of game time; the returned count must match the
    // request.
    EXPECT_EQ(engine.Run(120, 1.0 / 60.0), 120);
    engine.Quit();
  }
  std::filesystem::remove_all(dataDir);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
