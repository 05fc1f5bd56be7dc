#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioInstall.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInstall.h"
#include "engine/render/RenderInstall.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Singleton.h"
#include "game/ui/popup/PopupBase.h"
#include "support/EngineFixture.h"

#include <filesystem>

namespace testing_support {

/// What `InstallGameSystems` adds beyond the screen, input, the event system
/// driver and animation.
struct GameSystems {
  /// Null audio and the system that polls the platform services.
  bool audioAndServices = false;
};

/// The game-level setup that tests of the game's screens and managers share,
/// on the fresh engine of `EngineFixture`. Each piece is its own call, since
/// fixtures put their own steps (settings, prefabs, asset roots) between them.
class GameFixture : public EngineFixture {
 protected:
  /// Singletons and popups as at the start of a run; fixtures call it before
  /// building and again on tear-down, so the next test starts clean.
  static void ResetForNewRun() {
    Velmo::Singleton<>::ResetQuittingForNewRun();
    Velmo::PopupBase::ResetForNewRun();
  }

  /// The whole engine as a headless run puts it together (null backends),
  /// keeping saves and local service data in `dataDirectory` (the default
  /// data directory when empty).
  void InstallRuntime(const std::filesystem::path& dataDirectory = {}) {
    engine::runtime::RuntimeOptions options;
    options.headless = true;
    options.silent = true;
    options.dataDirectory = dataDirectory;
    engine::runtime::Install(Engine(), options);
  }

  /// A 1920 by 1080 headless screen, input, the event system driver,
  /// animation, what `systems` asks for, and the asset loaders.
  void InstallGameSystems(GameSystems systems = {}) {
    engine::render::Install(Engine());
    engine::input::Install(Engine());
    Engine().AddSystem<engine::EventSystemDriver>();
    Engine().AddSystem<engine::AnimationSystem>();
    if (systems.audioAndServices) {
      engine::audio::Install(Engine());
      Engine().AddSystem<engine::services::ServicesSystem>();
    }
    engine::runtime::RegisterAssetLoaders();
  }

  static engine::EventSystem* CreateEventSystem() {
    return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  /// The shipped phrases, English unless a test switches the language.
  static engine::Localization* LoadPhrases() {
    auto* table = engine::GameObject::Create("Localization")->AddComponent<engine::Localization>();
    table->Load("assets/data/Localization.json");
    return table;
  }
};

}  // namespace testing_support
