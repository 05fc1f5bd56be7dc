#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

/// A fresh engine on a manual clock for each test; frames step with a chosen
/// delta and never sleep.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 60.0;

  EngineFixture();
  ~EngineFixture() override;

  /// Quits the engine before the derived fixture's members go away, so
  /// components may safely point at them until the end of the test.
  void TearDown() override;

  engine::Engine& Engine() { return *_engine; }
  engine::World& World() { return _engine->world(); }

  /// Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1, double dt = FRAME);
  /// Runs frames of `dt` until `seconds` of clock time have passed.
  void StepSeconds(double seconds, double dt = FRAME);

 private:
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
