// An animation clip file: the reader (a refusal always names its problem),
// then every curve sampled across the clip and past both of its ends.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    // Sprite keys name resources; none exist here.
    engine::SetAnimationSpriteLoader([](const std::string&) { return nullptr; });
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto clip = engine::ParseAnimationClip(text, "Fuzz.json", problem);
  // A refused clip always says why: the game shows it on its error screen.
  if (!clip && problem.empty()) __builtin_trap();
  if (!clip) return 0;
  const float length = clip->length();
  for (const auto& curve : clip->curves()) {
    for (const float time : {-1.0f, 0.0f, length * 0.37f, length, length + 1.0f}) {
      (void)curve.Evaluate(time);
    }
    for (const auto& key : curve.keys()) (void)curve.Evaluate(key.time);
    for (int index = -1; index <= static_cast<int>(curve.spritePaths().size()); ++index) {
      (void)curve.SpriteAt(index);
    }
  }
  return 0;
}
