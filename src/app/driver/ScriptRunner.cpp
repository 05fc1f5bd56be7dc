/*
 * Replays a parsed script against the running game by queueing null input and comparing the game's
 * state with what the script wants. After each drawn frame the runner lifts the finger of a tap,
 * then walks the steps due by the next frame. Waits that are over and expectations that hold let
 * the walk go on, while an input action ends it for that frame. A failed step moves the position
 * past the last step, so nothing more is queued, and asks the engine to quit.
 */
#include "app/driver/ScriptRunner.h"

#include "app/driver/GameStateView.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/null/NullInput.h"
#include "engine/platform/Screen.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/ui/EventSystem.h"

#include <cstdlib>

namespace app {

namespace {

// Compares as numbers when both texts are numbers to their last character, so "1" equals "1.0" and
// "10" is above "9". Otherwise only == and != can hold, on the exact text; an ordering such as
// "abc" < "b" is false.
bool Compare(const std::string& seen, const std::string& op, const std::string& wanted) {
  char* endSeen = nullptr;
  char* endWanted = nullptr;
  const double a = std::strtod(seen.c_str(), &endSeen);
  const double b = std::strtod(wanted.c_str(), &endWanted);
  // The checks for empty text matter: std::strtod reads "" as 0 and stops at its end, so "" would
  // otherwise equal "0".
  const bool numbers = !seen.empty() && !wanted.empty() && *endSeen == '\0' && *endWanted == '\0';
  if (op == "==") return numbers ? a == b : seen == wanted;
  if (op == "!=") return numbers ? a != b : seen != wanted;
  if (!numbers) return false;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

}  // namespace

ScriptRunner::ScriptRunner(InputScript script) : _script(std::move(script)) {}

ScriptRunner& ScriptRunner::Install(engine::Engine& engine, InputScript script) {
  ScriptRunner& runner = engine.AddSystem<ScriptRunner>(std::move(script));
  // `OnRender` comes after a frame is drawn, so without this call the first steps could be seen by
  // frame 2 at the earliest. Here `_frame` is 0 and the steps due by frame 1 are queued.
  runner.Advance();
  return runner;
}

void ScriptRunner::LogTap(const ScriptStep& step) const {
  engine::EventSystem* events = engine::EventSystem::Current();
  std::vector<engine::RaycastResult> hits;
  if (events) events->RaycastAll(_pointer, hits);
  const engine::RaycastResult hit = hits.empty() ? engine::RaycastResult{} : hits.front();
  std::string path = "nothing";
  if (hit.isValid()) {
    path = hit.gameObject->name();
    // Parents are put in front one by one, so the path reads from the root down to the object hit.
    for (engine::Transform* t = hit.gameObject->transform()->parent(); t; t = t->parent())
      path = t->gameObject()->name() + "/" + path;
  }
  engine::Log::Debug("Input script line {}: tap at ({}, {}) over '{}'", step.line, _pointer.x,
                     _pointer.y, path);
}

// Reads the state afresh on each call and hands the value back in `seen`, so a failure message can
// show what was found.
bool ScriptRunner::Condition(const ScriptStep& step, std::string& seen) const {
  seen = StateValue(ReadGameState(), step.field).value_or("");
  return Compare(seen, step.op, step.value);
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& what) {
  _failure = _script.source + ":" + std::to_string(step.line) + ": " + what;
  engine::Log::Error("Input script failed: {}", _failure);
  engine::Log::Error("Game state: {}", Describe(ReadGameState()));
  _next = _script.steps.size();
  engine::Engine::Current().RequestQuit();
}

void ScriptRunner::OnRender() {
  ++_frame;
  // A tap is a press in one frame and a release in the next, as a finger's.
  if (_pointerHeld) {
    // The lift has to be queued before `Advance`: with two taps in a row, the second press is
    // queued in this same call, and a later lift would end that press instead.
    engine::NullInput::PointerUp(_pointer.x, _pointer.y);
    _pointerHeld = false;
  }
  Advance();
}

void ScriptRunner::PutDown(const ScriptStep& step, engine::Vec2 at) {
  // Remembered because the lift, in `OnRender` or by `finger up`, is sent at this same place.
  _pointer = at;
  engine::NullInput::MovePointer(_pointer.x, _pointer.y);
  engine::NullInput::PointerDown(_pointer.x, _pointer.y);
  // A tap lifts in the next frame; a finger put down stays until its lift.
  _pointerHeld = step.kind == ScriptStep::Kind::Tap || step.kind == ScriptStep::Kind::TapObject;
  LogTap(step);
}

void ScriptRunner::Advance() {
  // Queues everything due by the next frame (`_frame + 1`).
  const int upcoming = _frame + 1;
  while (_next < _script.steps.size() && !failed()) {
    const ScriptStep& step = _script.steps[_next];
    // A scheduled step goes by its own frame, not by `_readyAt`, and one whose frame has passed is
    // taken at the next chance: two actions at frame 5 are seen by frames 5 and 6.
    const int due = step.atFrame ? *step.atFrame : _readyAt;
    if (due > upcoming) return;
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        // Reached when frame 20 is next, `wait 10` makes the following step due at frame 30.
        _readyAt = upcoming + step.frames;
        ++_next;
        continue;
      case ScriptStep::Kind::WaitUntil: {
        // Set on the first look only; -1 means no wait is running, as 0 is a real frame count.
        if (_waitStart < 0) _waitStart = _frame;
        std::string seen;
        if (Condition(step, seen)) {
          _waitStart = -1;
          _readyAt = upcoming;
          ++_next;
          continue;
        }
        // Tested after the condition, so a wait begun at frame 40 with `within 5` still passes if
        // the condition holds at frame 45.
        if (_frame - _waitStart >= step.within)
          Fail(step, "waited " + std::to_string(step.within) + " frames for " + step.field + " " +
                         step.op + " " + step.value + "; it is '" + seen + "'");
        return;
      }
      case ScriptStep::Kind::Expect: {
        std::string seen;
        if (!Condition(step, seen))
          Fail(step, "expected " + step.field + " " + step.op + " " + step.value + "; it is '" +
                         seen + "'");
        else
          ++_next;
        // After a failure the loop's own test ends the walk. An expectation that holds takes no
        // frame, so the next action can still go into this one.
        continue;
      }
      case ScriptStep::Kind::Quit:
        ++_next;
        engine::Engine::Current().RequestQuit();
        return;
      case ScriptStep::Kind::Press:
        engine::NullInput::TapKey(step.key);
        break;
      case ScriptStep::Kind::Hold:
        engine::NullInput::PressKey(step.key);
        break;
      case ScriptStep::Kind::Release:
        engine::NullInput::ReleaseKey(step.key);
        break;
      case ScriptStep::Kind::Tap:
      case ScriptStep::Kind::FingerDown: {
        const float sx = static_cast<float>(engine::Screen::width()) / 1920.0f;
        const float sy = static_cast<float>(engine::Screen::height()) / 1080.0f;
        // Scripts count y from the top and the pointer counts it from the bottom: on a screen 720
        // high, y = 270 becomes (1080 - 270) * 2/3 = 540.
        PutDown(step, {step.x * sx, (1080.0f - step.y) * sy});
        break;
      }
      case ScriptStep::Kind::TapObject:
      case ScriptStep::Kind::FingerDownObject: {
        // Looked up only when the step is due, so the object may be created during the run.
        engine::GameObject* target = engine::World::Current().Find(step.object);
        engine::RectTransform* rect = target ? target->rectTransform() : nullptr;
        if (!rect) {
          Fail(step, "no shown interface object named '" + step.object + "'");
          return;
        }
        engine::Vec2 corners[4];
        engine::RectTransformUtility::GetScreenCorners(rect, corners);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre.
        PutDown(step, (corners[0] + corners[2]) * 0.5f);
        break;
      }
      case ScriptStep::Kind::FingerUp:
        engine::NullInput::PointerUp(_pointer.x, _pointer.y);
        break;
    }
    ++_next;
    // One action per frame, so a press and a tap never share a frame.
    _readyAt = upcoming + 1;
    return;
  }
}

}  // namespace app
