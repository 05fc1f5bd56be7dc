// An animator controller file. Clip paths resolve to one small clip, except
// paths that start with "missing", which do not load.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<const engine::AnimationClip> clip = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    auto made = std::make_shared<engine::AnimationClip>("Clip", 0.5f);
    made->AddEvent(0.25f, "Mark");
    return made;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto controller = engine::ParseAnimatorController(
      text, "Fuzz.controller.json",
      [](const std::string& path) -> std::shared_ptr<const engine::AnimationClip> {
        if (path.rfind("missing", 0) == 0) return nullptr;
        return clip;
      });
  if (!controller) return 0;
  // What an animator asks of a loaded controller.
  for (const auto& state : controller->states()) (void)controller->FindState(state.name);
  for (const auto& parameter : controller->parameters())
    (void)controller->FindParameter(parameter.name);
  const int start = controller->defaultState();
  if (!controller->states().empty() &&
      (start < 0 || start >= static_cast<int>(controller->states().size())))
    __builtin_trap();
  const int states = static_cast<int>(controller->states().size());
  const int parameters = static_cast<int>(controller->parameters().size());
  for (const auto& transition : controller->transitions()) {
    // Every index an animator follows must lie inside the controller.
    if (transition.to < 0 || transition.to >= states) __builtin_trap();
    if (transition.from != engine::AnimatorController::ANY_STATE &&
        (transition.from < 0 || transition.from >= states))
      __builtin_trap();
    for (const auto& condition : transition.conditions)
      if (controller->FindParameter(condition.parameter) < 0 || parameters == 0) __builtin_trap();
  }
  return 0;
}
