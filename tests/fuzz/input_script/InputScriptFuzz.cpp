// An input script's text (--input-script): the reader, then what the script
// runner takes for granted of every step it let through.
#include "app/driver/GameStateView.h"
#include "app/driver/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* SOURCE = "fuzz.txt";

void Check(const app::InputScript& script) {
  using Kind = app::ScriptStep::Kind;
  int lastLine = 0;
  int lastFrame = 0;
  // The pointer is one: what a step puts down is lifted before the next
  // press or tap lands.
  bool fingerDown = false;
  for (const app::ScriptStep& step : script.steps) {
    if (step.line <= lastLine) __builtin_trap();
    lastLine = step.line;
    if (step.atFrame) {
      if (*step.atFrame < 1 || *step.atFrame < lastFrame) __builtin_trap();
      if (step.kind == Kind::Wait || step.kind == Kind::WaitUntil) __builtin_trap();
      lastFrame = *step.atFrame;
    }
    switch (step.kind) {
      case Kind::Press:
      case Kind::Hold:
      case Kind::Release:
        if (step.key == engine::Key::Unknown) __builtin_trap();
        break;
      case Kind::Tap:
      case Kind::FingerDown:
        // The runner scales the place to the window: it must be one.
        if (!(step.x >= 0 && step.x <= 1920 && step.y >= 0 && step.y <= 1080)) __builtin_trap();
        if (fingerDown) __builtin_trap();
        fingerDown = step.kind == Kind::FingerDown;
        break;
      case Kind::TapObject:
      case Kind::FingerDownObject:
        if (step.object.empty()) __builtin_trap();
        if (fingerDown) __builtin_trap();
        fingerDown = step.kind == Kind::FingerDownObject;
        break;
      case Kind::FingerUp:
        if (!fingerDown) __builtin_trap();
        fingerDown = false;
        break;
      case Kind::Wait:
        // The runner adds a wait to the frame it comes in.
        if (step.frames < 0 || step.frames > app::MAX_SCRIPT_FRAMES) __builtin_trap();
        break;
      case Kind::WaitUntil:
      case Kind::Expect:
        if (step.within < 1 || step.within > app::MAX_SCRIPT_FRAMES) __builtin_trap();
        if (!app::StateValue(app::GameState{}, step.field)) __builtin_trap();
        if (step.op.empty()) __builtin_trap();
        break;
      case Kind::Quit:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = app::ParseInputScript(text, SOURCE, error);
  if (!script) {
    // "<source>:<line>: <what is wrong>", the line one of the text's.
    if (error.rfind(std::string(SOURCE) + ":", 0) != 0) __builtin_trap();
    return 0;
  }
  Check(*script);
  return 0;
}
