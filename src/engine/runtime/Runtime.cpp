/*
 * Assembles the engine from its systems and tells Resources how to load each asset type. Install
 * passes the outcome of one step to the next: whether rendering got a device decides the backend
 * for input and services, while audio is chosen from the options alone. Asset loaders are
 * registered last, once rendering and audio are installed.
 */
#include "engine/runtime/Runtime.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/InputInstall.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/render/Font.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/HttpSystem.h"
#include "engine/services/ServicesInstall.h"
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
  // The inner lambda re-enters Resources, so loading one controller triggers a nested
  // AnimationClip load for each clip path it asks for, served by the loader registered just above.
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
  // Must be defined before GetString reads it for the HTTP client below.
  Settings::Get().Define("net.extra_ca_file", "",
                         "an extra certificate authority (PEM) trusted for HTTPS");

  // Platform and rendering come first: every later system may need the window.
  // Whatever has no window runs on the null backends, as a headless run does.
  const Backend device = options.headless ? Backend::Null : Backend::Sdl;
  report.window =
      render::Install(engine, {.backend = device, .window = options.window}).hasDevice();
  // Follows the device actually obtained, not the one requested: with headless false but no
  // device, rendering was asked for Sdl, yet input and services get Null.
  const Backend windowed = report.window ? Backend::Sdl : Backend::Null;
  input::Install(engine, {.backend = windowed});
  engine.AddSystem<EventSystemDriver>();
  physics::Install(engine);
  engine.AddSystem<AssetLoader>();
  net::HttpClientConfig http;
  http.ExtraCaFile = Settings::Get().GetString("net.extra_ca_file");
  engine.AddSystem<HttpSystem>(std::move(http));

  services::ServicesOptions services{.backend = windowed};
  // An empty path is skipped so that the default already in ServicesOptions survives.
  if (!options.dataDirectory.empty()) services.dataDirectory = options.dataDirectory;
  services::Install(engine, services);

  engine.AddSystem<AnimationSystem>();
  // Independent of the window result: headless false with silent true gives a window and Null
  // audio, and a failed window still leaves audio asking for Sdl.
  const bool silent = options.headless || options.silent;
  auto& audio = audio::Install(engine, {.backend = silent ? Backend::Null : Backend::Sdl});
  report.audioDevice = audio.hasDevice();

  RegisterAssetLoaders();
  Log::Info("Engine ready: {} window, {} audio", report.window ? "SDL" : "no",
            report.audioDevice ? std::string(audio.backendName()) : std::string("silent"));
  return report;
}

}  // namespace engine::runtime
