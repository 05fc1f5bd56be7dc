/*
 * Runs the engine by hand for tests, with default settings and a fixed random seed so that runs
 * repeat.
 */
#include "support/EngineFixture.h"

namespace testing_support {

EngineFixture::EngineFixture() {
  engine::Settings::Get().ResetOverrides();
  engine::Random::Seed(1);
  _engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
}

EngineFixture::~EngineFixture() {
  _engine.reset();
  engine::Settings::Get().ResetOverrides();
}

void EngineFixture::TearDown() {
  _engine->Quit();
}

void EngineFixture::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) _engine->StepFrame(dt);
}

void EngineFixture::StepSeconds(double seconds, double dt) {
  // Rounds to the nearest whole frame: 0.1 s at 1/60 gives 6.5, cut to 6.
  const int frames = static_cast<int>(seconds / dt + 0.5);
  Step(frames, dt);
}

}  // namespace testing_support
