/*
 * Wraps the bytes AssetFile returns in a shared TextAsset named by the path's stem:
 * "ui/menu.en.json" gives "menu.en".
 */
#include "engine/io/TextAsset.h"

#include "engine/io/AssetFile.h"

#include <filesystem>

namespace engine {

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::string& filePath, std::string& error) {
  auto bytes = AssetFile::Read(filePath, error);
  if (!bytes) return nullptr;
  return std::make_shared<TextAsset>(std::filesystem::path(filePath).stem().string(),
                                     std::move(*bytes));
}

}  // namespace engine
