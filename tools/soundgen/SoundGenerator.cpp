#include "SoundGenerator.h"

namespace grimsew::soundgen {

GeneratedClip GenerateClip(const ClipSpec& spec) {
  const auto& table = ClipTable();
  const auto index = static_cast<uint32_t>(&spec - table.data());
  GeneratedClip clip;
  clip.spec = &spec;
  clip.result = Master(spec.make(), spec.targetLufs, spec.quality, 0x47530000u + index,
                       std::string(spec.name));
  return clip;
}

std::filesystem::path ClipFile(const std::filesystem::path& audioDir, const ClipSpec& spec) {
  return audioDir / (std::string(spec.name) + ".ogg");
}

}  // namespace grimsew::soundgen
