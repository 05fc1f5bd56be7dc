#include "SoundGenerator.h"

namespace grimsew::soundgen {

namespace {

// A sharp attack right at the first sample comes back from the codec with
// its ringing cut off, which is a click of its own; a few milliseconds of
// silence first give the ringing room to die out before the start.
constexpr double LEAD_IN_SECONDS = 0.004;

}  // namespace

GeneratedClip GenerateClip(const ClipRecipe& recipe) {
  const auto& table = ClipTable();
  const auto index = static_cast<uint32_t>(&recipe - table.data());
  std::vector<Buffer> channels = recipe.make();
  // The loops (music and tension) wrap round instead; a lead-in would be a
  // gap at every turn.
  if (!recipe.name.ends_with("BGM"))
    for (Buffer& c : channels) c.insert(c.begin(), Frames(LEAD_IN_SECONDS), 0.0);
  GeneratedClip clip;
  clip.recipe = &recipe;
  clip.result = Master(channels, recipe.targetLufs, recipe.quality, 0x47530000u + index,
                       std::string(recipe.name));
  return clip;
}

std::filesystem::path ClipFile(const std::filesystem::path& audioDir, const ClipRecipe& recipe) {
  return audioDir / (std::string(recipe.name) + ".ogg");
}

}  // namespace grimsew::soundgen
