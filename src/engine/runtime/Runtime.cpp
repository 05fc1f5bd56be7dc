#include "engine/runtime/Runtime.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/InputInstall.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/render/Font.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/HttpSystem.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine::runtime {

void RegisterAssetLoaders() {
  // Textures and mixer chunks belong to their device, so those loaders run
  // on the main thread; clips and controllers are plain data.
  Resources::RegisterLoader<Sprite>({".svg", ".png"}, LoadSprite, LoaderThread::MainOnly);
  Resources::RegisterLoader<Font>({".ttf", ".otf"}, LoadFont, LoaderThread::MainOnly);
  Resources::RegisterLoader<audio::AudioClip>({".ogg", ".wav"}, audio::LoadAudioClip,
                                              LoaderThread::MainOnly);
  Resources::RegisterLoader<AnimationClip>(
      {".json"}, [](const std::string& file) { return LoadAnimationClip(file); });
  Resources::RegisterLoader<AnimatorController>(
      {".controller.json"},
      [](const std::string& file) {
        return LoadAnimatorController(file, [](const std::string& clipPath) {
          return std::static_pointer_cast<const AnimationClip>(
              Resources::Load<AnimationClip>(clipPath));
        });
      },
      LoaderThread::MainOnly);
  SetAnimationSpriteLoader([](const std::string& path) { return Resources::Load<Sprite>(path); });
}

RuntimeReport Install(Engine& engine, const RuntimeOptions& options) {
  RuntimeReport report;
  Settings::Get().Define("net.extra_ca_file", "",
                         "an extra certificate authority (PEM) trusted for HTTPS");

  // Platform and rendering come first: every later system may need the window.
  if (options.headless) {
    render::InstallNull(engine);
    input::InstallNull(engine);
  } else {
    report.window = render::InstallSdl(engine, options.window);
    if (report.window)
      input::InstallSdl(engine);
    else
      input::InstallNull(engine);
  }
  engine.AddSystem<EventSystemDriver>();
  physics::Install(engine);
  engine.AddSystem<AssetLoader>();
  net::HttpClientConfig http;
  http.ExtraCaFile = Settings::Get().GetString("net.extra_ca_file");
  engine.AddSystem<HttpSystem>(std::move(http));

  services::LocalServiceOptions local;
  local.Headless = options.headless || !report.window;
  if (!options.dataDirectory.empty()) local.DataDirectory = options.dataDirectory;
  services::ServiceHub::InstallLocal(local);
  engine.AddSystem<services::ServicesSystem>();

  engine.AddSystem<AnimationSystem>();
  auto& audio = audio::Install(engine, options.headless || options.silent);
  report.audioDevice = audio.hasDevice();

  RegisterAssetLoaders();
  Log::Info("Engine ready: {} window, {} audio", report.window ? "SDL" : "no",
            report.audioDevice ? std::string(audio.backendName()) : std::string("silent"));
  return report;
}

}  // namespace engine::runtime
