#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

/// No device: voices are only the engine's bookkeeping, and a voice ends when
/// the engine's count of seconds played reaches its clip's length. Runs
/// headless and when the machine has no audio device.
class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool hasDevice() const override { return false; }
  void EnsureVoices(int) override {}
  void Start(int, const std::shared_ptr<AudioClip>&, float, bool) override {}
  void Stop(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetVolume(int, float) override {}
  void SetLoop(int, bool, const AudioClip&, double) override {}
  bool HasEnded(int voice, const AudioClip& clip, double position) override;
  size_t heldBytes() const override { return 0; }
  void Shutdown() override {}
};

}  // namespace engine::audio
