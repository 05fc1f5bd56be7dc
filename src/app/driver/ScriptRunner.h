#pragma once

#include "app/driver/InputScript.h"
#include "engine/core/Engine.h"

#include <string>

namespace app {

/// Replays an input script through the null input backend, one frame at a
/// time: steps for a frame are queued after the frame before it has been
/// drawn, so they are seen exactly by their frame. Install it after the
/// runtime (it needs the input system).
class ScriptRunner : public engine::System {
 public:
  explicit ScriptRunner(InputScript script);

  /// Adds the runner to the engine and queues the steps of frame 1.
  static ScriptRunner& Install(engine::Engine& engine, InputScript script);

  /// Every step has been seen, a trailing wait included.
  bool finished() const {
    return _next >= _script.steps.size() && (failed() || _frame + 1 >= _readyAt);
  }
  bool failed() const { return !_failure.empty(); }
  /// "<source>:<line>: ..." of the step that failed.
  const std::string& failure() const { return _failure; }
  int frame() const { return _frame; }

  void OnRender() override;

 private:
  void Advance();
  bool Condition(const ScriptStep& step, std::string& seen) const;
  void Fail(const ScriptStep& step, const std::string& what);
  void LogTap(const ScriptStep& step) const;
  void PutDown(const ScriptStep& step, engine::Vec2 at);

  InputScript _script;
  size_t _next = 0;
  int _frame = 0;    // frames drawn so far
  int _readyAt = 1;  // the frame the next unscheduled step is seen by
  int _waitStart = -1;
  std::string _failure;
  bool _pointerHeld = false;
  engine::Vec2 _pointer{};
};

}  // namespace app
