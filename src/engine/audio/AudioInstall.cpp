/*
 * Chooses the backend and adds the audio system to the engine. Falling back to the null backend
 * keeps the system present without a device, so game code runs the same way in both cases.
 */
#include "engine/audio/AudioInstall.h"

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"

#include <string>

namespace engine::audio {

AudioSystem& Install(Engine& engine, const AudioOptions& options) {
  // The options of a repeated call are ignored; the backend chosen first stays.
  if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
  if (options.backend == Backend::Null) {
    Log::Info("Audio: headless run; sounds are tracked without a device");
    return engine.AddSystem<AudioSystem>(std::make_unique<NullAudioBackend>());
  }
  std::string error;
  std::unique_ptr<AudioBackend> backend = CreateSdlAudioBackend(error);
  if (!backend) {
    Log::Warning("Audio: no audio device ({}); the game runs silent", error);
    backend = std::make_unique<NullAudioBackend>();
  }
  return engine.AddSystem<AudioSystem>(std::move(backend));
}

}  // namespace engine::audio
