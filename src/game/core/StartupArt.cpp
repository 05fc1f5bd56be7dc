/*
 * Probes the disk for a picture in its own folder, as .svg and then .png, and loads either that
 * path or the shared startup one through the resource system.
 */
#include "game/core/StartupArt.h"

#include "engine/io/Resources.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Velmo {

namespace {

std::string PathOf(std::string_view folder, std::string_view name) {
  return "Sprite/" + std::string(folder) + "/" + std::string(name);
}

}  // namespace

bool StartupArt::HasOwn(std::string_view folder, std::string_view name) {
  const auto mapped = engine::Resources::MapPath(PathOf(folder, name));
  if (!mapped) return false;
  std::error_code error;
  for (const char* extension : {".svg", ".png"}) {
    std::filesystem::path file = *mapped;
    // Appended, not swapped in with replace_extension, which would cut a name containing a dot.
    file += extension;
    if (std::filesystem::is_regular_file(file, error)) return true;
  }
  return false;
}

std::shared_ptr<engine::Sprite> StartupArt::Load(std::string_view folder, std::string_view name) {
  const std::string path = HasOwn(folder, name) ? PathOf(folder, name) : PathOf("startup", name);
  return engine::Resources::Load<engine::Sprite>(path);
}

}  // namespace Velmo
