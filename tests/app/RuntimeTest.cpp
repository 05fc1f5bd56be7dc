#include "engine/audio/AudioInstall.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputInstall.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/HttpSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServicesInstall.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Enum.h"
#include "game/scenes/Scenes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Every module is installed the same way, `Install(engine, options)`: on its
// null backend by default, once per engine (a second call hands back the
// first system), and on the null backend with a warning when the real one
// cannot start.
TEST(RuntimeTest, EveryModuleInstallsOnceAndFallsBackToItsNullBackend) {
  using engine::Backend;
  struct Case {
    const char* module;
    // Installs and returns the system with what its backend reports:
    // "name/device" ("null/no"); physics has only Box2D behind it.
    std::function<std::pair<const void*, std::string>(engine::Engine&)> install;
    std::string reported;
    const char* warning;
  };
  auto said = [](const char* name, bool device) {
    return std::string(name) + (device ? "/device" : "/no");
  };
  const std::vector<Case> cases = {
      {"render",
       [&](engine::Engine& e) {
         auto& s = engine::render::Install(e);
         return std::pair{static_cast<const void*>(&s), said(s.backend().name(), s.hasDevice())};
       },
       "null/no", nullptr},
      {"input",
       [&](engine::Engine& e) {
         auto& s = engine::input::Install(e);
         return std::pair{static_cast<const void*>(&s), said(s.backend().name(), s.hasDevice())};
       },
       "null/no", nullptr},
      {"input on SDL without the SDL platform",
       [&](engine::Engine& e) {
         auto& s = engine::input::Install(e, {.backend = Backend::Sdl});
         return std::pair{static_cast<const void*>(&s), said(s.backend().name(), s.hasDevice())};
       },
       "null/no", "No SDL platform is installed; input falls back to the null backend"},
      {"audio",
       [&](engine::Engine& e) {
         auto& s = engine::audio::Install(e);
         return std::pair{static_cast<const void*>(&s), said(s.backendName(), s.hasDevice())};
       },
       "null/no", nullptr},
      {"physics",
       [&](engine::Engine& e) {
         return std::pair{static_cast<const void*>(&engine::physics::Install(e)),
                          std::string("box2d")};
       },
       "box2d", nullptr},
      {"services",
       [&](engine::Engine& e) {
         return std::pair{static_cast<const void*>(&engine::services::Install(e)),
                          std::string("local")};
       },
       "local", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    testing_support::LogCapture log;
    {
      engine::Engine engine(std::make_unique<engine::ManualClock>());
      const auto first = c.install(engine);
      EXPECT_EQ(first.second, c.reported);
      EXPECT_EQ(c.install(engine).first, first.first) << "a second install adds nothing";
      engine.Quit();
    }
    engine::services::ServiceHub::Shutdown();
    if (c.warning) {
      EXPECT_EQ(log.Count(c.warning), 1);
    }
  }
}

}  // namespace
