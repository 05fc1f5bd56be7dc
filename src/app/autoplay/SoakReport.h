#pragma once

#include "engine/core/Engine.h"

#include <cstddef>
#include <string>

namespace app {

/// What a long run holds at one moment: resident memory, live objects,
/// running tasks and the items the game's pools have made.
struct SoakSample {
  int Minute = 0;
  size_t ResidentKiB = 0;
  size_t Objects = 0;
  size_t Tasks = 0;
  size_t Pooled = 0;
  /// Every doll collected and the ending seen: the game is warm.
  bool Finished = false;
  /// The most the renderer's textures held over the minute (0 without a
  /// window): a minute passes every screen, one moment only one.
  size_t TextureKiB = 0;
};

/// Reads the figures of this moment (resident memory from the operating
/// system; 0 where it cannot be read).
SoakSample TakeSoakSample(engine::Engine& engine, int minute);

/// "soak: minute 3, rss 182340 KiB, objects 5123, tasks 12, pooled 64,
/// finished no, textures 81234 KiB".
std::string Describe(const SoakSample& sample);

/// Prints a sample every minute of game clock (60 frames a second, as a
/// headless run steps it) for a soak run. Install after the runtime.
class SoakReport : public engine::System {
 public:
  static constexpr int FRAMES_PER_MINUTE = 60 * 60;

  explicit SoakReport(engine::Engine& engine) : _engine(engine) {}
  static SoakReport& Install(engine::Engine& engine);

  void OnRender() override;

 private:
  engine::Engine& _engine;
  int _frame = 0;
  size_t _textureBytes = 0;
};

}  // namespace app
