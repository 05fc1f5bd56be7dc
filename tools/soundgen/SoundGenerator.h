#pragma once

#include "Clips.h"
#include "Mastering.h"

#include <filesystem>
#include <string>

namespace grimsew::soundgen {

/// One clip made and mastered, ready to be written.
struct GeneratedClip {
  const ClipRecipe* recipe = nullptr;
  MasterResult result;
};

/// Synthesises and masters one clip. Its Ogg stream's serial number comes
/// from its place in the table, so every run gives the same bytes.
GeneratedClip GenerateClip(const ClipRecipe& recipe);

/// The file a clip is written to under the audio folder.
std::filesystem::path ClipFile(const std::filesystem::path& audioDir, const ClipRecipe& recipe);

}  // namespace grimsew::soundgen
