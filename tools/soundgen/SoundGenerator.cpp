#include "SoundGenerator.h"

namespace grimsew::soundgen {

namespace {

// A sharp attack right at the first sample comes back from the codec with
// its ringing cut off, which is a click of its own; a few milliseconds of
// silence first give the ringing room to die out before the start.
constexpr double LEAD_IN_SECONDS = 0.004;

}  // namespace

GeneratedClip GenerateClip(const ClipSpec& spec) {
  const auto& table = ClipTable();
  const auto index = static_cast<uint32_t>(&spec - table.data());
  std::vector<Buffer> channels = spec.make();
  if (spec.name != "MainBGM")
    for (Buffer& c : channels) c.insert(c.begin(), Frames(LEAD_IN_SECONDS), 0.0);
  GeneratedClip clip;
  clip.spec = &spec;
  clip.result =
      Master(channels, spec.targetLufs, spec.quality, 0x47530000u + index, std::string(spec.name));
  return clip;
}

std::filesystem::path ClipFile(const std::filesystem::path& audioDir, const ClipSpec& spec) {
  return audioDir / (std::string(spec.name) + ".ogg");
}

}  // namespace grimsew::soundgen
