/*
 * Finds, loads and sizes the pictures of the splash and loading screens. OwnPath builds the
 * candidate paths and returns the first that has a file behind it, or an empty string; HasOwn
 * reports whether there was one, and Load turns an empty result into the startup folder's path.
 */
#include "game/shell/StartupArt.h"

#include "engine/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace Velmo {

namespace {

std::string PathOf(std::string_view folder, std::string_view name) {
  return "Sprite/" + std::string(folder) + "/" + std::string(name);
}

bool Drawn(const std::string& path) {
  const auto mapped = engine::Resources::MapPath(path);
  if (!mapped) return false;
  std::error_code error;
  for (const char* extension : {".svg", ".png"}) {
    std::filesystem::path file = *mapped;
    // Appended to the whole path instead of replacing an extension, so a name with a dot in it
    // stays whole.
    file += extension;
    if (std::filesystem::is_regular_file(file, error)) return true;
  }
  return false;
}

// The loading screen's art may also be drawn beside the splash's.
std::string OwnPath(std::string_view folder, std::string_view name) {
  if (Drawn(PathOf(folder, name))) return PathOf(folder, name);
  if (folder == "screens" && Drawn(PathOf("splash", name))) return PathOf("splash", name);
  return {};
}

}  // namespace

bool StartupArt::HasOwn(std::string_view folder, std::string_view name) {
  return !OwnPath(folder, name).empty();
}

std::shared_ptr<engine::Sprite> StartupArt::Load(std::string_view folder, std::string_view name) {
  std::string path = OwnPath(folder, name);
  if (path.empty()) path = PathOf("startup", name);
  return engine::Resources::Load<engine::Sprite>(path);
}

engine::Vec2 StartupArt::FitIn(const engine::Sprite* sprite, engine::Vec2 box) {
  if (!sprite) return box;
  const engine::Vec2 size = sprite->nativeSize();
  if (size.x <= 0 || size.y <= 0) return box;
  // The 1 prevents enlarging: art of 400 by 200 in a box of 200 by 200 gets 0.5 and becomes 200 by
  // 100.
  const float scale = std::min({1.0f, box.x / size.x, box.y / size.y});
  return {size.x * scale, size.y * scale};
}

}  // namespace Velmo
