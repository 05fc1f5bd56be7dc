#pragma once

#include "Clips.h"
#include "Mastering.h"

#include <filesystem>
#include <string>

namespace grimsew::soundgen {

/// One clip made and mastered, ready to be written.
struct GeneratedClip {
  const ClipSpec* spec = nullptr;
  MasterResult result;
};

/// Synthesises and masters one clip. Its Ogg stream's serial number comes
/// from its place in the table, so every run gives the same bytes.
GeneratedClip GenerateClip(const ClipSpec& spec);

/// The file a clip is written to under the audio folder.
std::filesystem::path ClipFile(const std::filesystem::path& audioDir, const ClipSpec& spec);

}  // namespace grimsew::soundgen
